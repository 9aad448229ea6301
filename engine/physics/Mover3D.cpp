// Three-dimensional movers.
#include "engine/physics/Mover3D.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace vox {

namespace {
// Moves an object in depth as well as in the plane, and derives its axes from facing_ and the
// object's turn about z. forward comes first, up is built from it and right from both;
// setLocalVelocity combines the three into a world velocity. Each fixed step adds gravity to that
// velocity and then moves the object by it.
bool finite(Vec3 v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

Vec3 turned(Vec3 v, float degrees) {
    Vec2 xy = rotate(v.xy(), degrees);
    return {xy.x, xy.y, v.z};
}

Vec3 cross(Vec3 a, Vec3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

Vec3 unit(Vec3 v) {
    float l = v.length();
    // A vector too short to have a direction becomes +z instead of dividing by zero.
    return l > 1e-12f ? v * (1.0f / l) : Vec3{0, 0, 1};
}
}  // namespace

void Mover3D::visitFields(FieldVisitor& v) {
    v.field("velocity", velocity_);
    v.field("facing", facing_);
    v.field("gravityScale", gravityScale_);
    if (facing_.length() < 1e-6f) v.invalid("facing", "expected a direction, not [0, 0, 0]");
}

void Mover3D::setVelocity(Vec3 v) {
    if (finite(v)) velocity_ = v;
}

Vec3 Mover3D::forward() const {
    return unit(turned(facing_, object().rotation()));
}

Vec3 Mover3D::up() const {
    // Up stays the object's own y axis unless forward runs along it.
    Vec3 f = forward();
    Vec3 y = turned({0, 1, 0}, object().rotation());
    // With forward at +z and no turn, r is (1,0,0) and the final cross product gives back (0,1,0).
    Vec3 r = cross(y, f);
    if (r.length() < 1e-6f) return {0, 0, -1};
    return unit(cross(f, r));
}

Vec3 Mover3D::right() const {
    return unit(cross(up(), forward()));
}

void Mover3D::setLocalVelocity(Vec3 v) {
    if (!finite(v)) return;
    // Stored in world axes, so turning the object later does not turn its velocity.
    velocity_ = right() * v.x + up() * v.y + forward() * v.z;
}

void Mover3D::onFixedStep() {
    float dt = object().world().time().fixedDeltaTime();
    // Gravity comes before the move: from rest, at scale 1 and a step of 0.02, y velocity becomes
    // -0.1962 and the object already drops 0.003924.
    velocity_.y += -9.81f * gravityScale_ * dt;
    object().translate(velocity_ * dt);
}

}  // namespace vox
