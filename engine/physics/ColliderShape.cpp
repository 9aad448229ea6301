// Collider shapes for Box2D.
#include "engine/physics/ColliderShape.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Object.h"

namespace vox {

namespace {
// Finite and within reach of the body.
bool finite(Vec2 v) {
    // NaN fails the comparison and infinity exceeds the limit, so both are refused here.
    return std::fabs(v.x) <= ColliderShape::kMaxReach && std::fabs(v.y) <= ColliderShape::kMaxReach;
}

// Box2D gives up on a hull with no area (points on one line or on top of each other).
bool usableHull(const Vec2* pts, int n) {
    float area = 0;
    // A fan of triangles from the first point, of which the largest counts. (0,0), (1,0), (2,0)
    // gives 0 and is refused.
    for (int i = 1; i + 1 < n; ++i) {
        Vec2 a = pts[i] - pts[0], b = pts[i + 1] - pts[0];
        area = std::max(area, std::fabs(a.x * b.y - a.y * b.x) * 0.5f);
    }
    return area > 1e-5f;
}
}  // namespace

Collider::Placement ColliderShape::placementIn(const Object& obj, const Object* frame) {
    Collider::Placement p;
    p.scale = obj.lossyScale();
    // On the body's own object position and rotation stay zero; only the scale matters.
    if (!frame || frame == &obj) return p;
    const Object* chain[32];
    int n = 0;
    // Collected from the object upwards, then applied from the frame downwards, because each level
    // is placed by the rotation and scale above it.
    for (const Object* x = &obj; x && x != frame && n < 32; x = x->parent()) chain[n++] = x;
    Vec3 parentScale = frame->lossyScale();
    // With a frame scale of 2, a child at (1,0) turned by 90 degrees lands at (2,0). Its own child
    // at (1,0), all local scales being 1, adds (2,0) turned by 90 degrees and lands at (2,2).
    for (int i = n - 1; i >= 0; --i) {
        Vec3 lp = chain[i]->localPosition();
        p.position += rotate({lp.x * parentScale.x, lp.y * parentScale.y}, p.rotation);
        p.rotation += chain[i]->localRotation();
        Vec3 ls = chain[i]->localScale();
        parentScale = {parentScale.x * ls.x, parentScale.y * ls.y, parentScale.z * ls.z};
    }
    return p;
}

// Writes to `out` only after the checks have passed, so a false result leaves it untouched.
bool ColliderShape::build(const Collider& c, const Collider::Placement& at, ColliderShape& out) {
    auto place = [&](Vec2 q) {
        return at.position + rotate({q.x * at.scale.x, q.y * at.scale.y}, at.rotation);
    };
    if (c.shape() == Collider::Shape::Circle) {
        // A circle cannot become an ellipse, so the larger scale wins, without its sign: radius
        // 0.5 at scale (2, -3) becomes 1.5.
        float r = c.radius() * std::max(std::fabs(at.scale.x), std::fabs(at.scale.y));
        Vec2 centre = place(c.offset());
        if (!(r > 1e-4f && r <= kMaxReach) || !finite(centre)) return false;
        out.circle = true;
        out.circleShape.m_radius = r;
        out.circleShape.m_p = {centre.x, centre.y};
        return true;
    }
    Vec2 pts[b2_maxPolygonVertices];
    int n = 0;
    if (c.shape() == Collider::Shape::Box) {
        Vec2 h = c.size() * 0.5f, o = c.offset();
        pts[0] = place({o.x - h.x, o.y - h.y});
        pts[1] = place({o.x + h.x, o.y - h.y});
        pts[2] = place({o.x + h.x, o.y + h.y});
        pts[3] = place({o.x - h.x, o.y + h.y});
        n = 4;
    } else {
        for (Vec2 q : c.polygonPoints())
            if (n < b2_maxPolygonVertices) pts[n++] = place(q + c.offset());
    }
    // A polygon collider that has no points yet ends here.
    if (n < 3) return false;
    for (int i = 0; i < n; ++i)
        if (!finite(pts[i])) return false;
    if (!usableHull(pts, n)) return false;
    b2Vec2 b2pts[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) b2pts[i] = {pts[i].x, pts[i].y};
    out.circle = false;
    // Set works out the hull itself, so a negative scale that reverses the order of the points
    // does no harm.
    out.polygon.Set(b2pts, n);
    return true;
}

}  // namespace vox
