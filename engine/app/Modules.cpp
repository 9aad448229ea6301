// The subsystem modules every engine gets.
#include "engine/app/Modules.h"

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimationModule.h"
#include "engine/app/CommandLine.h"
#include "engine/app/Engine.h"
#include "engine/core/Operations.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/ui/Text.h"

namespace vox {

void registerEngineTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Text>("Text");
    registerPhysicsTypes();
    registerAnimTypes();
}

void registerEngineOptions() {}

void installEngineModules(Engine& engine, const Options& options) {
    (void)options;
    engine.addModule(std::make_unique<PhysicsModule>(engine));
    // Before the renderer: it poses the transforms in frameEnd that the renderer then draws.
    engine.addModule(std::make_unique<AnimationModule>(engine));
}

}  // namespace vox
