// Registration of the physics components and their scene-file keys.
#pragma once

namespace vox {

// "body": {...} adds a Body, "colliders": [...] one Collider per entry.
void registerPhysicsTypes();

}  // namespace vox
