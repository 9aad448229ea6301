// Pointer presses on object colliders: the input side asks which objects' colliders contain a
// world point; the physics side answers. Neither includes the other.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace vox {

// Objects whose colliders contain `world`, topmost first; set by the physics module.
using ColliderPicker = std::function<std::vector<ObjectHandle>(Vec2 world)>;
void setColliderPicker(ColliderPicker picker);
const ColliderPicker& colliderPicker();

}  // namespace vox
