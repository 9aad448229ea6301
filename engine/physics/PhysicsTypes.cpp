// The physics components by name, and the object keys that stand for them in scene files.
#include "engine/physics/PhysicsTypes.h"

#include "engine/core/Operations.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Mover3D.h"
#include "engine/scene/SceneLoader.h"

namespace vox {

void registerPhysicsTypes() {
    auto& r = TypeRegistry::instance();
    r.add<Body>("Body");
    r.add<Collider>("Collider");
    r.add<Mover3D>("Mover3D");
    SceneLoader::addAlias({"body", "Body", "", false});
    SceneLoader::addAlias({"colliders", "Collider", "", true});
}

}  // namespace vox
