// The small conversions between our physics types and Box2D's that the physics module's files
// share: vectors, the collider a fixture carries, and the finite-value guard every input passes.
#pragma once

#include <cmath>
#include <cstdint>

#include <box2d/box2d.h>

#include "engine/core/Math.h"

namespace vox {

class Collider;

inline b2Vec2 toB2(Vec2 v) {
    return {v.x, v.y};
}
// Box2D keeps our collider in its user data, as an integer.
inline Collider* colliderOf(b2Fixture* f) {
    uintptr_t p = f->GetUserData().pointer;
    return reinterpret_cast<Collider*>(p);  // NOLINT(performance-no-int-to-ptr)
}
inline bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

}  // namespace vox
