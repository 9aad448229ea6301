// The subsystem modules every engine gets.
#include "engine/app/Modules.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationModule.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSetup.h"
#include "engine/core/Operations.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/services/LocalRealtimeService.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/Text.h"

namespace vox {

void registerEngineTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Text>("Text");
    registerAudioTypes();
    registerPhysicsTypes();
    registerAnimTypes();
}

void registerEngineOptions() {
    registerOption(
        {"--dump-store", "",
         "print every key of the progress store (type and value, one JSON object a line) "
         "and exit"});
    registerAudioOptions();
}

void installEngineModules(Engine& engine, const Options& options) {
    // The store comes first: every other module and behaviour may read it from the start.
    engine.addModule(std::make_unique<ProgressStore>(
        ProgressStoreOptions{engine.dataDir() + "/" + ProgressStore::kFileName}));
    installAudio(engine, options);
    engine.addModule(std::make_unique<PhysicsModule>(engine));
    // Before the renderer: it poses the transforms in frameEnd that the renderer then draws.
    engine.addModule(std::make_unique<AnimationModule>(engine));
    LocalRealtimeService::install(engine);
}

}  // namespace vox
