// The subsystem modules every engine gets.
#include "engine/app/Modules.h"

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSetup.h"
#include "engine/core/Operations.h"
#include "engine/services/PlatformServices.h"
#include "engine/ui/Text.h"

namespace vox {

void registerEngineTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Text>("Text");
    registerAudioTypes();
}

void registerEngineOptions() {
    registerAudioOptions();
    PlatformServices::registerOptions();
}

void installEngineModules(Engine& engine, const Options& options) {
    installAudio(engine, options);
    engine.addModule(std::make_unique<PlatformServices>(engine, options));
}

}  // namespace vox
