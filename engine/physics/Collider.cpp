// Colliders: designer values, shape checks and the calls that change a collider while playing.
#include "engine/physics/Collider.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/Fields.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/runtime/Engine.h"

namespace vox {

namespace {
// Holds a collider's shape and material and asks the physics module to rebuild it when they
// change. The box, circle, polygon and material setters refuse bad values and leave the collider
// as it was, while visitFields reports them to the visitor. The flag passed to rebuild is true
// when the kind of shape or the trigger setting changes, and false when only sizes, points or
// material do. While physics_ is null, changes are just stored.
const char* shapeName(Collider::Shape s) {
    switch (s) {
        case Collider::Shape::Circle:
            return "circle";
        case Collider::Shape::Polygon:
            return "polygon";
        default:
            return "box";
    }
}
}  // namespace

// Returns false at the first rule broken and, if why is given, points it at a fixed text with the
// reason.
bool Collider::checkPolygon(const std::vector<Vec2>& pts, const char** why) {
    auto fail = [&](const char* w) {
        if (why) *why = w;
        return false;
    };
    size_t n = pts.size();
    if (n < 3 || n > size_t(b2_maxPolygonVertices)) return fail("a polygon needs 3 to 8 points");
    for (Vec2 p : pts)
        if (!(std::fabs(p.x) <= 1e6f && std::fabs(p.y) <= 1e6f))
            return fail("points must be numbers from -1000000 to 1000000");
    // Every turn the same way round (either way is fine), with no point on top of another.
    float turn = 0, area = 0;
    // The indices wrap round, so the closing side and the corners at both ends of the list are
    // checked too. For the square (0,0), (2,0), (2,2), (0,2) each cross is 4 and area sums to 8,
    // twice the true 4.
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
        Vec2 e1 = b - a, e2 = c - b;
        if (e1.length() < b2_linearSlop) return fail("two points of the polygon are too close");
        float cross = e1.x * e2.y - e1.y * e2.x;
        // A nearly straight corner has no clear direction and is passed over, so a point in the
        // middle of a side is allowed.
        if (std::fabs(cross) > 1e-6f) {
            if (turn != 0 && (cross > 0) != (turn > 0)) return fail("the polygon is not convex");
            turn = cross;
        }
        area += a.x * b.y - b.x * a.y;
    }
    // The sum is negative for clockwise points, hence fabs. Points all on one line get through the
    // loop, as none of their corners turns, and are caught here.
    if (std::fabs(area) * 0.5f < 1e-5f) return fail("the polygon has no area");
    return true;
}

void Collider::visitFields(FieldVisitor& v) {
    // The old values are kept so that the end of the method can tell whether a rebuild is needed
    // and of which sort.
    Shape shapeBefore = shape_;
    Vec2 sizeBefore = size_, offsetBefore = offset_;
    float radiusBefore = radius_, frictionBefore = friction_, bounceBefore = bounce_,
          densityBefore = density_;
    bool triggerBefore = trigger_;

    std::string shape = shapeName(shape_);
    v.field("shape", shape);
    if (shape == "box")
        shape_ = Shape::Box;
    else if (shape == "circle")
        shape_ = Shape::Circle;
    else if (shape == "polygon")
        shape_ = Shape::Polygon;
    else
        v.invalid("shape", "expected \"box\", \"circle\" or \"polygon\"");
    v.field("size", size_);
    v.field("radius", radius_, FieldRange{0, 1e6});
    // Points as a flat list, x then y: [0, 0, 2, 0, 1, 1].
    std::vector<float> flat;
    for (Vec2 p : points_) flat.push_back(p.x), flat.push_back(p.y);
    std::vector<float> flatBefore = flat;
    v.field("points", flat);
    // points_ is rewritten only when the visitor changed the list, and an odd count of numbers
    // leaves the old points in place.
    if (flat != flatBefore) {
        if (flat.size() % 2 != 0) {
            v.invalid("points", "expected x and y of each point: [x0, y0, x1, y1, ...]");
        } else {
            points_.clear();
            for (size_t i = 0; i + 1 < flat.size(); i += 2)
                points_.push_back({flat[i], flat[i + 1]});
        }
    }
    v.field("offset", offset_);
    v.field("trigger", trigger_);
    v.field("friction", friction_, FieldRange{0, 1e6});
    v.field("bounce", bounce_, FieldRange{0, 1e6});
    v.field("density", density_, FieldRange{0, 1e6});

    // Within what a body can carry (see ColliderShape::kMaxReach).
    auto within = [](Vec2 p, float limit) {
        return std::fabs(p.x) <= limit && std::fabs(p.y) <= limit;
    };
    // Written as a negated test so that NaN, which fails each comparison, is reported as well.
    if (shape_ == Shape::Box && !(size_.x > 0 && size_.y > 0 && within(size_, 1e6f)))
        v.invalid("size", "expected a width and height above 0, at most 1000000");
    if (!within(offset_, 1e6f)) v.invalid("offset", "expected [x, y] from -1000000 to 1000000");
    const char* why = nullptr;
    if (shape_ == Shape::Polygon && !checkPolygon(points_, &why)) v.invalid("points", why);

    if (!physics_) return;
    // A changed trigger or shape is tested first, since it needs the fuller rebuild even if sizes
    // changed too.
    if (trigger_ != triggerBefore || shape_ != shapeBefore)
        physics_->rebuild(*this, true);
    else if (size_ != sizeBefore || offset_ != offsetBefore || radius_ != radiusBefore ||
             flat != flatBefore || friction_ != frictionBefore || bounce_ != bounceBefore ||
             density_ != densityBefore)
        physics_->rebuild(*this, false);
}

void Collider::onEnable() {
    if (PhysicsModule* p = engine().module<PhysicsModule>()) p->join(*this);
}

void Collider::onDisable() {
    if (physics_) physics_->leave(*this);
}

void Collider::onDestroy() {
    if (physics_) physics_->leave(*this);
}

void Collider::setTrigger(bool on) {
    if (trigger_ == on) return;
    trigger_ = on;
    if (physics_) physics_->rebuild(*this, true);
}

void Collider::setBox(Vec2 size, Vec2 offset) {
    if (!(size.x > 0 && size.y > 0)) return;
    // Has to be worked out before shape_ is overwritten on the next line.
    bool remake = shape_ != Shape::Box;
    shape_ = Shape::Box, size_ = size, offset_ = offset;
    if (physics_) physics_->rebuild(*this, remake);
}

void Collider::setCircle(float radius, Vec2 offset) {
    // The negated test turns away NaN along with zero and negative radii.
    if (!(radius > 0)) return;
    bool remake = shape_ != Shape::Circle;
    shape_ = Shape::Circle, radius_ = radius, offset_ = offset;
    if (physics_) physics_->rebuild(*this, remake);
}

// Replaces the points but leaves offset_ alone, unlike setBox and setCircle, which take a new one.
bool Collider::setPolygon(const std::vector<Vec2>& points) {
    if (!checkPolygon(points)) return false;
    bool remake = shape_ != Shape::Polygon;
    shape_ = Shape::Polygon, points_ = points;
    if (physics_) physics_->rebuild(*this, remake);
    return true;
}

void Collider::setMaterial(float friction, float bounce, float density) {
    // Zero is allowed for all three; one bad value, NaN included, rejects the whole call.
    if (!(friction >= 0) || !(bounce >= 0) || !(density >= 0)) return;
    friction_ = friction, bounce_ = bounce, density_ = density;
    if (physics_) physics_->rebuild(*this, false);
}

// False while the collider has no fixture. TestPoint takes world coordinates and applies the
// body's pose itself, so the point is passed as it is.
bool Collider::containsPoint(Vec2 world) const {
    return fixture_ && fixture_->TestPoint({world.x, world.y});
}

}  // namespace vox
