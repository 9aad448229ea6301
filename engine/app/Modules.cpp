// The subsystem modules every engine gets.
#include "engine/app/Modules.h"

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/audio/AudioSetup.h"
#include "engine/core/Operations.h"
#include "engine/services/LocalRealtimeService.h"
#include "engine/ui/Text.h"

namespace vox {

void registerEngineTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Text>("Text");
    registerAudioTypes();
}

void registerEngineOptions() { registerAudioOptions(); }

void installEngineModules(Engine& engine, const Options& options) {
    installAudio(engine, options);
    LocalRealtimeService::install(engine);
}

}  // namespace vox
