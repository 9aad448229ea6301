// The subsystem modules every engine gets.
#include "engine/app/Modules.h"

#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/core/Operations.h"
#include "engine/services/LocalRealtimeService.h"
#include "engine/ui/Text.h"

namespace vox {

void registerEngineTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Text>("Text");
}

void registerEngineOptions() {}

void installEngineModules(Engine& engine, const Options& options) {
    (void)options;
    LocalRealtimeService::install(engine);
}

}  // namespace vox
