// The Box2D bridge: the world and how it follows the objects (joining and leaving, the step,
// scene changes). The layer filter is in LayerFilter.cpp, the queries in PhysicsQueries.cpp.
#include "engine/physics/PhysicsModule.h"

#include <algorithm>
#include <cmath>

#include <box2d/box2d.h>

#include "engine/runtime/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/input/InputModule.h"
#include "engine/physics/Body.h"
#include "engine/physics/Box2DBridge.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/ContactQueue.h"
#include "engine/physics/LayerFilter.h"

namespace vox {

namespace {

template <class T>
void insertBySerial(std::vector<T*>& list, T* item) {
    auto it = std::lower_bound(list.begin(), list.end(), item,
                               [](const T* a, const T* b) { return a->serial() < b->serial(); });
    if (it == list.end() || *it != item) list.insert(it, item);
}

b2BodyType b2Kind(Body::Kind k) {
    switch (k) {
        case Body::Kind::Kinematic:
            return b2_kinematicBody;
        case Body::Kind::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}

}  // namespace

PhysicsModule::PhysicsModule(Engine& engine)
    : engine_(engine),
      filter_(std::make_unique<LayerFilter>(engine.content())),
      contacts_(std::make_unique<ContactQueue>()) {
    makeWorld({0, -9.81f});
    // Presses on objects ask this engine's physics which colliders lie under them.
    if (auto* input = engine.module<InputModule>())
        input->setColliderPicker([this](Vec2 p) { return objectsAt(p); });
}

PhysicsModule::~PhysicsModule() {
    // The engine destroys its objects first; anything left only forgets us.
    for (Collider* c : colliders_)
        c->fixture_ = nullptr, c->ownBody_ = nullptr, c->host_ = nullptr, c->physics_ = nullptr;
    for (Body* b : bodies_) b->body_ = nullptr, b->physics_ = nullptr;
    world_.reset();
    // An input still running (made after us) no longer asks us.
    if (auto* input = engine_.module<InputModule>()) input->setColliderPicker({});
}

void PhysicsModule::makeWorld(Vec2 gravity) {
    world_ = std::make_unique<b2World>(toB2(gravity));
    world_->SetContactListener(contacts_->listener());
    world_->SetContactFilter(filter_.get());
}

Vec2 PhysicsModule::gravity() const {
    b2Vec2 g = world_->GetGravity();
    return {g.x, g.y};
}

void PhysicsModule::setGravity(Vec2 g) {
    if (finite(g)) world_->SetGravity(toB2(g));
}

LayerSet PhysicsModule::collidesWith(int layer) const {
    return filter_->collidesWith(layer);
}

// ---- bodies ---------------------------------------------------------------------------------

void PhysicsModule::join(Body& b) {
    b.physics_ = this;
    insertBySerial(bodies_, &b);
    createBody(b);
    hostsDirty_ = true;
}

void PhysicsModule::leave(Body& b) {
    destroyBody(b);
    std::erase(bodies_, &b);
    b.physics_ = nullptr;
    hostsDirty_ = true;
}

void PhysicsModule::createBody(Body& b) {
    Object& o = b.object();
    Vec3 p = o.position();
    float rot = o.rotation();
    if (!finite(p.xy()) || !std::isfinite(rot)) {
        log::error("body of " + o.path() + " has no usable position; it starts at the origin");
        p = {}, rot = 0;
    }
    b2BodyDef d;
    d.type = b2Kind(b.kind_);
    d.position = {p.x, p.y};
    d.angle = rot * kDegToRad;
    d.linearVelocity = toB2(b.velocity_);
    d.angularVelocity = b.angularVelocity_ * kDegToRad;
    d.userData.pointer = reinterpret_cast<uintptr_t>(&b);
    b.body_ = world_->CreateBody(&d);
    b.pushSettings();
    b.syncedPosition_ = p.xy();
    b.syncedRotation_ = o.rotation();
    b.syncedAngle_ = b.body_->GetAngle();
}

void PhysicsModule::destroyBody(Body& b) {
    if (!b.body_) return;
    b2Vec2 v = b.body_->GetLinearVelocity();
    b.velocity_ = {v.x, v.y};
    b.angularVelocity_ = b.body_->GetAngularVelocity() * kRadToDeg;
    // Its colliders (its own and its children's) lose their fixtures with it; those that stay in
    // the simulation find a new body before the next step. The end events are recorded first,
    // while every collider still knows its body.
    std::vector<Collider*> carried;
    for (b2Fixture* f = b.body_->GetFixtureList(); f; f = f->GetNext())
        if (Collider* c = colliderOf(f)) carried.push_back(c);
    world_->DestroyBody(b.body_);
    b.body_ = nullptr;
    for (Collider* c : carried) c->fixture_ = nullptr, c->host_ = nullptr;
}

void PhysicsModule::kindChanged(Body& b) {
    if (!b.body_ || b.body_->GetType() == b2Kind(b.kind_)) return;
    b.body_->SetType(b2Kind(b.kind_));  // ends the body's contacts; the next step finds them again
    b.applyMass();
}

void PhysicsModule::teleport(Body& b, Vec2 position, float rotation) {
    if (!b.body_ || !finite(position) || !std::isfinite(rotation)) return;
    b.body_->SetTransform(toB2(position), rotation * kDegToRad);
    b.body_->SetAwake(true);
    // Whatever rests on it must notice it is gone.
    for (b2ContactEdge* ce = b.body_->GetContactList(); ce; ce = ce->next)
        ce->other->SetAwake(true);
    b.syncedPosition_ = position;
    b.syncedRotation_ = rotation;
    b.syncedAngle_ = b.body_->GetAngle();
}

// ---- colliders ------------------------------------------------------------------------------

Body* PhysicsModule::hostFor(const Collider& c) const {
    for (Object* o = &c.object(); o; o = o->parent())
        for (Body* b : o->getAll<Body>())
            if (b->physics_ == this && b->body_) return b;
    return nullptr;
}

void PhysicsModule::join(Collider& c) {
    c.physics_ = this;
    insertBySerial(colliders_, &c);
    attach(c);
}

void PhysicsModule::leave(Collider& c) {
    detach(c);
    std::erase(colliders_, &c);
    c.physics_ = nullptr;
}

void PhysicsModule::attach(Collider& c) {
    Object& o = c.object();
    Body* host = hostFor(c);
    c.built_ = ColliderShape::placementIn(o, host ? &host->object() : &o);
    c.builtLayer_ = o.layer();
    c.builtParent_ = o.parent() ? o.parent()->handle() : ObjectHandle{};
    ColliderShape shape;
    if (!ColliderShape::build(c, c.built_, shape)) return;  // no size yet: it joins once it has one
    b2Body* target = host ? host->body_ : nullptr;
    if (!target) {
        Vec3 p = o.position();
        b2BodyDef d;
        d.type = b2_staticBody;
        d.position = {p.x, p.y};
        d.angle = o.rotation() * kDegToRad;
        c.ownBody_ = world_->CreateBody(&d);
        c.syncedPosition_ = p.xy();
        c.syncedRotation_ = o.rotation();
        target = c.ownBody_;
    }
    b2FixtureDef fd;
    fd.shape = shape.shape();
    // Triggers weigh nothing, so a kick zone does not move a footballer's centre of mass.
    fd.density = c.trigger_ ? 0.0f : c.density_;
    fd.friction = c.friction_;
    fd.restitution = c.bounce_;
    fd.isSensor = c.trigger_;
    fd.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    c.host_ = host;
    c.fixture_ = target->CreateFixture(&fd);
    if (host) host->applyMass();
}

void PhysicsModule::detach(Collider& c) {
    if (c.fixture_) {
        b2Body* body = c.fixture_->GetBody();
        body->DestroyFixture(c.fixture_);  // records the end of its contacts
        c.fixture_ = nullptr;
        if (c.host_ && c.host_->body_ == body) c.host_->applyMass();
    }
    if (c.ownBody_) {
        world_->DestroyBody(c.ownBody_);
        c.ownBody_ = nullptr;
    }
    c.host_ = nullptr;
}

void PhysicsModule::rebuild(Collider& c, bool remake) {
    if (remake || !c.fixture_) {
        detach(c);
        attach(c);
    } else {
        refit(c);
    }
}

void PhysicsModule::refit(Collider& c) {
    Object& o = c.object();
    Body* host = hostFor(c);
    if (!c.fixture_ || host != c.host_) return rebuild(c, true);
    c.built_ = ColliderShape::placementIn(o, host ? &host->object() : &o);
    c.builtParent_ = o.parent() ? o.parent()->handle() : ObjectHandle{};
    ColliderShape shape;
    if (!ColliderShape::build(c, c.built_, shape)) {
        detach(c);  // shrunk to nothing: out until it has a size again
        return;
    }
    // Box2D does not support changing a fixture's shape in place: the fixture is made again,
    // with the same filter, material, sensor flag and user data. The contact queue hears the
    // contacts that go on through the change as going on (see ContactQueue::holdEndsOf).
    b2Body* body = c.fixture_->GetBody();
    b2FixtureDef fd;
    fd.shape = shape.shape();
    fd.density = c.trigger_ ? 0.0f : c.density_;
    fd.friction = c.friction_;
    fd.restitution = c.bounce_;
    fd.isSensor = c.fixture_->IsSensor();
    fd.filter = c.fixture_->GetFilterData();
    fd.userData = c.fixture_->GetUserData();
    contacts_->holdEndsOf(c.serial());
    body->DestroyFixture(c.fixture_);
    c.fixture_ = body->CreateFixture(&fd);
    body->SetAwake(true);
    if (host) host->applyMass();
}

bool PhysicsModule::shapeStale(const Collider& c) const {
    const Object& o = c.object();
    const Object* parent = o.parent();
    if ((parent ? parent->handle() : ObjectHandle{}) != c.builtParent_) return true;
    const Object* frame = c.host_ ? &c.host_->object() : &o;
    return !(ColliderShape::placementIn(o, frame) == c.built_);
}

void PhysicsModule::resolveHosts() {
    hostsDirty_ = false;
    std::vector<Collider*> list = colliders_;
    for (Collider* c : list) {
        if (ContactQueue::leaving(c->object())) continue;
        bool placed = c->fixture_ || c->ownBody_;
        if (!placed || hostFor(*c) != c->host_) {
            detach(*c);
            attach(*c);
        }
    }
}

// ---- the step --------------------------------------------------------------------------------

void PhysicsModule::syncBeforeStep() {
    if (hostsDirty_) resolveHosts();
    // Bodies: an object being destroyed leaves now, so it touches nothing more; an object that
    // code moved since the last step is moved in Box2D too.
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Body& b = *bodies_[i];
        if (!b.body_) continue;
        Object& o = b.object();
        if (ContactQueue::leaving(o)) {
            destroyBody(b);
            continue;
        }
        Vec3 p = o.position();
        float r = o.rotation();
        if (p.x != b.syncedPosition_.x || p.y != b.syncedPosition_.y || r != b.syncedRotation_)
            teleport(b, p.xy(), r);
    }
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider& c = *colliders_[i];
        Object& o = c.object();
        if (ContactQueue::leaving(o)) {
            detach(c);
            continue;
        }
        if (!c.fixture_) {
            if (shapeStale(c) || !c.host_) attach(c);  // waiting for a size, or its body left
            continue;
        }
        if (shapeStale(c)) refit(c);
        if (!c.fixture_) continue;
        if (o.layer() != c.builtLayer_) {
            c.builtLayer_ = o.layer();
            c.fixture_->Refilter();
        }
        if (c.ownBody_) {
            Vec3 p = o.position();
            float r = o.rotation();
            if (p.x != c.syncedPosition_.x || p.y != c.syncedPosition_.y ||
                r != c.syncedRotation_) {
                if (!finite(p.xy()) || !std::isfinite(r)) continue;
                c.ownBody_->SetTransform({p.x, p.y}, r * kDegToRad);
                for (b2ContactEdge* ce = c.ownBody_->GetContactList(); ce; ce = ce->next)
                    ce->other->SetAwake(true);
                c.syncedPosition_ = p.xy();
                c.syncedRotation_ = r;
            }
        }
    }
}

void PhysicsModule::applyForces() {
    for (Body* b : bodies_) {
        if (b->body_ && b->body_->GetType() == b2_dynamicBody) {
            if (b->pendingForce_ != Vec2{})
                b->body_->ApplyForceToCenter(toB2(b->pendingForce_), true);
            if (b->pendingTorque_ != 0) b->body_->ApplyTorque(b->pendingTorque_, true);
        }
        b->pendingForce_ = {};
        b->pendingTorque_ = 0;
    }
}

void PhysicsModule::syncAfterStep() {
    for (Body* b : bodies_) {
        if (!b->body_ || b->body_->GetType() == b2_staticBody || !b->body_->IsAwake()) continue;
        Object& o = b->object();
        b2Vec2 p = b->body_->GetPosition();
        o.setPosition({p.x, p.y, o.position().z});
        float angle = b->body_->GetAngle();
        // Only a body that turned writes its rotation: degrees to radians and back is not exact.
        if (angle != b->syncedAngle_) {
            o.setRotation(angle * kRadToDeg);
            b->syncedAngle_ = angle;
        }
        b->syncedPosition_ = o.position().xy();
        b->syncedRotation_ = o.rotation();
    }
}

void PhysicsModule::fixedStep(Engine& engine) {
    syncBeforeStep();
    applyForces();
    world_->Step(float(engine.time().fixedDelta), kVelocityIterations, kPositionIterations);
    contacts_->stepped();
    syncAfterStep();
    contacts_->dispatch(engine.world());
}

void PhysicsModule::sceneUnloading(Engine&) {
    // A scene load destroys every object but the survivors. Taking each body and fixture out of
    // Box2D one at a time would cost a scan of Box2D's moved-proxy buffer per removal, so a large
    // scene would clear in quadratic time; instead the whole Box2D world goes at once here, the
    // objects that go with the scene leave the lists in one pass, and the survivors are rebuilt
    // in a fresh world when the next scene is entered (sceneEntered below).
    for (Body* b : bodies_) {
        if (!b->body_) continue;
        b2Vec2 v = b->body_->GetLinearVelocity();
        b->velocity_ = {v.x, v.y};
        b->angularVelocity_ = b->body_->GetAngularVelocity() * kRadToDeg;
        b->body_ = nullptr;
    }
    for (Collider* c : colliders_) c->fixture_ = nullptr, c->ownBody_ = nullptr, c->host_ = nullptr;
    Vec2 g = gravity();
    world_.reset();
    makeWorld(g);
    auto goes = [](Component* c) {
        Object* root = &c->object();
        while (root->parent()) root = root->parent();
        return !root->survivesSceneLoad();
    };
    std::erase_if(bodies_, [&](Body* b) { return goes(b) ? (b->physics_ = nullptr, true) : false; });
    std::erase_if(colliders_, [&](Collider* c) { return goes(c) ? (c->physics_ = nullptr, true) : false; });
}

void PhysicsModule::sceneEntered(Engine&) {
    // Every scene starts in a Box2D world of its own, built in a fixed order, so that loading a
    // scene again plays out exactly as before. Survivors of the load move over with it.
    std::vector<Body*> bodies = bodies_;
    std::vector<Collider*> colliders = colliders_;
    for (Collider* c : colliders) detach(*c);
    for (Body* b : bodies) destroyBody(*b);
    Vec2 g = gravity();
    world_.reset();
    makeWorld(g);
    for (Body* b : bodies)
        if (!ContactQueue::leaving(b->object())) createBody(*b);
    for (Collider* c : colliders)
        if (!ContactQueue::leaving(c->object())) attach(*c);
    hostsDirty_ = false;
}

}  // namespace vox
