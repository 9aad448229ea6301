// What lies where in a scene's physics: colliders overlapping a circle, the objects under a
// point (what a press lands on), and the shorthands game code asks through Physics.h.
#include <algorithm>
#include <optional>
#include <vector>

#include <box2d/box2d.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/runtime/Engine.h"

namespace vox {

std::vector<Collider*> PhysicsModule::overlapCircleAll(Vec2 center, float radius, LayerSet layers,
                                                       bool triggers) {
    std::vector<Collider*> found;
    // Written as !(radius >= 0) so that a NaN radius is turned away along with negative ones; a
    // radius of 0 still passes.
    if (!finite(center) || !(radius >= 0) || layers.empty()) return found;
    // Bodies that came or went may change which body a collider belongs to. Hosts are settled
    // first, because each fixture is tested at its body's transform.
    if (hostsDirty_) resolveHosts();
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform at;
    at.Set(toB2(center), 0);
    struct Query final : b2QueryCallback {
        const b2CircleShape* circle;
        const b2Transform* at;
        LayerSet layers;
        bool triggers;
        std::vector<Collider*>* out;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            // Returning true keeps the query going; false would end it at the first skipped
            // fixture.
            if (!c || (!triggers && f->IsSensor())) return true;
            const Object& o = c->object();
            if (!layers.contains(o.layer()) || ContactQueue::leaving(o)) return true;
            // The query only compares bounding boxes, so the real shapes are tested here. With
            // radius 1 at (0, 0), a tiny shape at (0.9, 0.9) lies in the box but about 1.27 from
            // the centre, outside the circle.
            if (b2TestOverlap(circle, 0, f->GetShape(), 0, *at, f->GetBody()->GetTransform()))
                out->push_back(c);
            return true;
        }
    } q;
    q.circle = &circle, q.at = &at, q.layers = layers, q.triggers = triggers, q.out = &found;
    b2AABB box;
    box.lowerBound = {center.x - radius, center.y - radius};
    box.upperBound = {center.x + radius, center.y + radius};
    world_->QueryAABB(&q, box);
    // Box2D reports fixtures in no order of age; overlapCircle relies on this sort when it takes
    // the front.
    std::sort(found.begin(), found.end(),
              [](Collider* a, Collider* b) { return a->serial() < b->serial(); });
    return found;
}

Collider* PhysicsModule::overlapCircle(Vec2 center, float radius, LayerSet layers, bool triggers) {
    auto all = overlapCircleAll(center, radius, layers, triggers);
    return all.empty() ? nullptr : all.front();
}

std::vector<ObjectHandle> PhysicsModule::objectsAt(Vec2 point) {
    std::vector<ObjectHandle> out;
    if (!finite(point)) return out;
    if (hostsDirty_) resolveHosts();
    struct Query final : b2QueryCallback {
        b2Vec2 p;
        std::vector<Collider*> hits;
        bool ReportFixture(b2Fixture* f) override {
            Collider* c = colliderOf(f);
            // Unlike the circle query, this one filters neither triggers nor layers.
            if (c && !ContactQueue::leaving(c->object()) && f->TestPoint(p)) hits.push_back(c);
            return true;
        }
    } q;
    q.p = toB2(point);
    b2AABB box;
    // The margin only gives the tree a box with some area; TestPoint decides with the exact point,
    // so it adds no hits.
    box.lowerBound = {point.x - 0.001f, point.y - 0.001f};
    box.upperBound = {point.x + 0.001f, point.y + 0.001f};
    world_->QueryAABB(&q, box);
    std::sort(q.hits.begin(), q.hits.end(), [](Collider* a, Collider* b) {
        float za = a->object().position().z, zb = b->object().position().z;
        return za != zb ? za < zb : a->serial() > b->serial();
    });
    for (Collider* c : q.hits) {
        ObjectHandle h = c->objectHandle();
        // An object hit through several colliders is listed once, at the place of its first hit in
        // the sorted order.
        if (std::find(out.begin(), out.end(), h) == out.end()) out.push_back(h);
    }
    return out;
}

bool overlapsCircle(const World& world, Vec2 center, float radius, LayerSet layers) {
    return overlapCircle(world, center, radius, layers) != nullptr;
}

Collider* overlapCircle(const World& world, Vec2 center, float radius, LayerSet layers) {
    PhysicsModule* p = world.engine().module<PhysicsModule>();
    return p ? p->overlapCircle(center, radius, layers) : nullptr;
}

std::optional<Vec2> sceneGravity(const World& world) {
    PhysicsModule* p = world.engine().module<PhysicsModule>();
    // nullopt means there is no physics module, which a caller can tell from zero gravity.
    return p ? std::optional<Vec2>(p->gravity()) : std::nullopt;
}

}  // namespace vox
