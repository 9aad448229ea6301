// Recording Box2D's contact callbacks and handing them to behaviours after the step.
#include "engine/physics/ContactQueue.h"

#include <box2d/box2d.h>

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"

namespace vox {

// Turns Box2D's begin and end callbacks into events that behaviours hear outside the step. The
// listener passes each callback to record, which copies the handles, serials, tags and velocities
// that delivery needs, as the Box2D contact may be gone by then. dispatch takes the list and calls
// deliver twice per event, once for each side. Refits take a detour through holding_ and held_,
// which depends on order: holdEndsOf before the old fixture goes, stepped after the step, then
// dispatch.
class ContactQueue::Listener final : public b2ContactListener {
  public:
    explicit Listener(ContactQueue& q) : q_(q) {}
    void BeginContact(b2Contact* c) override { q_.record(c, true); }
    void EndContact(b2Contact* c) override { q_.record(c, false); }

  private:
    ContactQueue& q_;
};

namespace {
// Box2D keeps our collider in its user data, as an integer.
Collider* colliderOf(b2Fixture* f) {
    uintptr_t p = f->GetUserData().pointer;
    return reinterpret_cast<Collider*>(p);  // NOLINT(performance-no-int-to-ptr)
}

// Asked for begins only; an end is still delivered to the side that remains when the other is
// gone.
bool alive(const ObjectHandle& h) {
    Object* o = h.get();
    return o && !ContactQueue::leaving(*o) && o->activeInHierarchy();
}
}  // namespace

bool ContactQueue::leaving(const Object& o) {
    for (const Object* p = &o; p; p = p->parent())
        if (p->destroying()) return true;
    return false;
}

ContactQueue::ContactQueue() : listener_(std::make_unique<Listener>(*this)) {}
ContactQueue::~ContactQueue() = default;

b2ContactListener* ContactQueue::listener() {
    return listener_.get();
}

void ContactQueue::clear() {
    events_.clear();
    touching_.clear();
    holding_.clear();
    held_.clear();
    steppedSinceHold_ = false;
}

void ContactQueue::holdEndsOf(uint64_t collider) { holding_.insert(collider); }

// Runs inside Box2D's callbacks, where the world must not be changed, so no behaviour is called
// from here.
void ContactQueue::record(b2Contact* contact, bool begin) {
    b2Fixture* fa = contact->GetFixtureA();
    b2Fixture* fb = contact->GetFixtureB();
    Collider* ca = colliderOf(fa);
    Collider* cb = colliderOf(fb);
    if (!ca || !cb) return;
    Event e;
    e.begin = begin;
    e.trigger = fa->IsSensor() || fb->IsSensor();
    auto side = [](Collider* c) {
        Side s;
        s.object = c->objectHandle();
        s.collider = c->serial();
        s.tag = c->object().tag();
        // Left empty when the body sits on the collider's own object, or deliver would call the
        // same behaviours twice.
        if (Body* host = c->attachedBody(); host && &host->object() != &c->object())
            s.bodyObject = host->objectHandle();
        return s;
    };
    e.a = side(ca);
    e.b = side(cb);
    if (!begin && (holding_.count(e.a.collider) || holding_.count(e.b.collider))) {
        held_.push_back({std::move(e), false});
        return;
    }
    if (begin && !held_.empty()) {
        // Box2D may swap A and B for the new fixture, so pairs are matched smaller serial first.
        // If 7 is refitted while touching 3, the end of (7, 3) and the begin of (3, 7) both give
        // (3, 7) and cancel out, and touching_ keeps the pair.
        auto key = std::minmax(e.a.collider, e.b.collider);
        for (Held& h : held_)
            if (!h.resumed && std::minmax(h.end.a.collider, h.end.b.collider) == key) {
                h.resumed = true;  // the contact went on through the refit
                return;
            }
    }
    // Sensors have no contact points, so triggers, like ends, carry a zero point and normal.
    if (begin && !e.trigger && contact->GetManifold()->pointCount > 0) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        b2Vec2 p = wm.points[0];
        // A box resting on two points, at x = 1 and x = 3, reports the middle, x = 2.
        if (contact->GetManifold()->pointCount > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
        e.point = {p.x, p.y};
        e.normal = {wm.normal.x, wm.normal.y};
        // Includes the body's spin at that point, and is read now because the solver goes on to
        // change it.
        b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(p);
        b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(p);
        e.a.velocity = {va.x, va.y};
        e.b.velocity = {vb.x, vb.y};
    }
    events_.push_back(std::move(e));
}

void ContactQueue::deliver(World& world, const Event& e, const Side& self, const Side& other,
                           bool flip) {
    Contact c;
    c.other = other.object;
    c.otherTag = other.tag;
    c.trigger = e.trigger;
    c.point = e.point;
    // The stored normal runs from a to b; flipping it for b makes it point from the listener to
    // the other object on both sides.
    c.normal = flip ? -e.normal : e.normal;
    c.relativeVelocity = other.velocity - self.velocity;
    auto call = [&](Component& comp) {
        if (e.trigger)
            e.begin ? comp.onTriggerBegin(c) : comp.onTriggerEnd(c);
        else
            e.begin ? comp.onCollisionBegin(c) : comp.onCollisionEnd(c);
    };
    // The collider's own object, then the object of the body it belongs to.
    if (Object* o = self.object.get(); o && !leaving(*o)) world.forEachActiveComponent(*o, call);
    // Looked up only now, since a handler called just above may have destroyed this object.
    if (Object* o = self.bodyObject.get(); o && !leaving(*o))
        world.forEachActiveComponent(*o, call);
}

void ContactQueue::dispatch(World& world) {
    if (steppedSinceHold_) {
        // A step has run since the refits: what did not begin again has ended.
        for (Held& h : held_)
            if (!h.resumed) events_.push_back(std::move(h.end));
        held_.clear();
        holding_.clear();
        steppedSinceHold_ = false;
    }
    std::vector<Event> batch;
    // Handlers may cause new events; with the list swapped out, those go into events_ without
    // disturbing this loop.
    batch.swap(events_);
    for (const Event& e : batch) {
        auto key = std::minmax(e.a.collider, e.b.collider);
        if (e.begin) {
            // A begin dropped here never enters touching_, so its later end finds nothing to erase
            // and is dropped too.
            if (!alive(e.a.object) || !alive(e.b.object)) continue;
            touching_.insert(key);
        } else if (touching_.erase(key) == 0) {
            continue;
        }
        // The older collider's side hears first, so the order does not depend on Box2D's
        // choice of which fixture is A.
        bool aFirst = e.a.collider < e.b.collider;
        const Side& first = aFirst ? e.a : e.b;
        const Side& second = aFirst ? e.b : e.a;
        deliver(world, e, first, second, !aFirst);
        deliver(world, e, second, first, aFirst);
    }
}

}  // namespace vox
