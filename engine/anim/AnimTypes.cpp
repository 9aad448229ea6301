// The animation components by name, their operations, and their object keys.
#include "engine/anim/AnimTypes.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Operations.h"
#include "engine/scene/SceneLoader.h"

namespace vox {

// Each op ties a name to a member function, so "SetTrigger" reaches Animator::fireTrigger although
// the two names differ: the method can be renamed freely, while a changed string breaks whatever
// calls the operation by name.
void registerAnimTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Animator>("Animator").op("SetTrigger", &Animator::fireTrigger);
    r.add<ParticleEmitter>("ParticleEmitter")
        .op("SetEmitting", &ParticleEmitter::setEmitting)
        .op("Emit", &ParticleEmitter::emit)
        .op("Clear", &ParticleEmitter::clear);
    SceneLoader::addAlias({"animator", "Animator", "animations", false});
    SceneLoader::addAlias({"particles", "ParticleEmitter", "", false});
}

}  // namespace vox
