// The Box2D shape of a collider: its box, circle or polygon, scaled and placed in the frame of
// the body that carries it. Engine-internal (it speaks Box2D).
#pragma once

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_polygon_shape.h>

#include "engine/physics/Collider.h"

namespace vox {

class Object;

struct ColliderShape {
    bool circle = false;
    b2CircleShape circleShape;
    b2PolygonShape polygon;

    const b2Shape* shape() const {
        return circle ? static_cast<const b2Shape*>(&circleShape) : &polygon;
    }

    // Where `obj` sits in the frame of `frame` (an ancestor, or itself), worked out from local
    // values only, so that it does not wobble by a bit as the body moves through the world.
    static Collider::Placement placementIn(const Object& obj, const Object* frame);
    // The farthest a shape may reach from its body, in metres: beyond it the mass and inertia
    // of a solid shape no longer fit a float, and Box2D stops on them.
    static constexpr float kMaxReach = 1e6f;

    // The collider's shape placed `at`; false when it has no size there (scaled to nothing) or
    // would reach farther than kMaxReach (scaled past any world).
    static bool build(const Collider& c, const Collider::Placement& at, ColliderShape& out);
};

}  // namespace vox
