// Rigid bodies: designer values, and the velocity, force and pose calls game code makes.
#include "engine/physics/Body.h"

#include <cmath>
#include <string>

#include <box2d/box2d.h>

#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/runtime/Engine.h"

namespace vox {

namespace {
// Keeps a body's designer values and motion, and carries them to a Box2D body while body_ is set.
// Without one, the setters only store their values and the getters answer from the fields. Forces
// and torques are summed in pending fields and not applied here. Angles are degrees on this side
// and radians in Box2D, so they are converted at each crossing.
bool finite(Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

const char* kindName(Body::Kind k) {
    switch (k) {
        case Body::Kind::Kinematic:
            return "kinematic";
        case Body::Kind::Static:
            return "static";
        default:
            return "dynamic";
    }
}
}  // namespace

void Body::visitFields(FieldVisitor& v) {
    // The stored velocities may lag behind the simulation. They are refreshed first because they
    // are written back below; otherwise editing the mass alone would also bring back an old
    // velocity.
    if (body_) {
        b2Vec2 lv = body_->GetLinearVelocity();
        velocity_ = {lv.x, lv.y};
        angularVelocity_ = body_->GetAngularVelocity() * kRadToDeg;
    }
    // Goes through a local string, so an unknown word is reported and leaves kind_ as it was.
    std::string kind = kindName(kind_);
    v.field("type", kind);
    // In a "components" list "type" names the component itself; that leaves the kind alone.
    if (kind == "dynamic")
        kind_ = Kind::Dynamic;
    else if (kind == "kinematic")
        kind_ = Kind::Kinematic;
    else if (kind == "static")
        kind_ = Kind::Static;
    else if (kind != "Body")
        v.invalid("type", "expected \"dynamic\", \"kinematic\" or \"static\"");
    v.field("mass", mass_, FieldRange{0, 1e9});
    v.field("gravityScale", gravityScale_);
    v.field("linearDamping", linearDamping_, FieldRange{0, 1e9});
    v.field("angularDamping", angularDamping_, FieldRange{0, 1e9});
    v.field("fixedRotation", fixedRotation_);
    v.field("bullet", bullet_);
    v.field("canSleep", sleeps_);
    v.field("velocity", velocity_);
    v.field("angularVelocity", angularVelocity_);
    // Box2D ignores a velocity set on a static body, so the change of kind is passed on before the
    // velocities.
    if (body_) {
        physics_->kindChanged(*this);
        body_->SetLinearVelocity({velocity_.x, velocity_.y});
        body_->SetAngularVelocity(angularVelocity_ * kDegToRad);
        pushSettings();
    }
}

void Body::onEnable() {
    if (PhysicsModule* p = engine().module<PhysicsModule>()) p->join(*this);
}

void Body::onDisable() {
    if (physics_) physics_->leave(*this);
}

void Body::onDestroy() {
    if (physics_) physics_->leave(*this);
}

void Body::pushSettings() {
    if (!body_) return;
    body_->SetGravityScale(gravityScale_);
    body_->SetLinearDamping(linearDamping_);
    body_->SetAngularDamping(angularDamping_);
    body_->SetBullet(bullet_);
    body_->SetSleepingAllowed(sleeps_);
    if (body_->IsFixedRotation() != fixedRotation_) body_->SetFixedRotation(fixedRotation_);
    // Comes last because SetFixedRotation makes Box2D work out the mass again from the fixtures.
    applyMass();
}

// Starts from the mass the fixtures give, and stops there when mass_ is 0. Otherwise the inertia
// grows in proportion: fixtures giving mass 2 and inertia 0.5, with mass_ 6, end with inertia 1.5.
// A fixture mass of 0 gives inertia 0 and avoids the division.
void Body::applyMass() {
    if (!body_ || body_->GetType() != b2_dynamicBody) return;
    body_->ResetMassData();
    if (mass_ <= 0) return;
    // Keep the centre the colliders give, scale the inertia with the mass.
    b2MassData md;
    body_->GetMassData(&md);
    md.I = md.mass > 0 ? md.I * (mass_ / md.mass) : 0;
    md.mass = mass_;
    body_->SetMassData(&md);
}

void Body::setKind(Kind k) {
    if (kind_ == k) return;
    // Stored before the call, since kindChanged is handed only the body.
    kind_ = k;
    if (physics_) physics_->kindChanged(*this);
}

Vec2 Body::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Body::setVelocity(Vec2 v) {
    if (!finite(v)) return;
    velocity_ = v;
    if (body_) {
        body_->SetLinearVelocity({v.x, v.y});
        // A velocity of zero does not wake a sleeping body.
        if (v != Vec2{}) body_->SetAwake(true);
    }
}

float Body::angularVelocity() const {
    return body_ ? body_->GetAngularVelocity() * kRadToDeg : angularVelocity_;
}

void Body::setAngularVelocity(float degreesPerSecond) {
    if (!std::isfinite(degreesPerSecond)) return;
    angularVelocity_ = degreesPerSecond;
    if (body_) body_->SetAngularVelocity(degreesPerSecond * kDegToRad);
}

void Body::addForce(Vec2 force) {
    if (finite(force)) pendingForce_ += force;
}

void Body::addTorque(float torque) {
    if (std::isfinite(torque)) pendingTorque_ += torque;
}

// Without a Box2D body the impulse goes straight into the stored velocity: 6 at mass_ 2 adds 3.
// With mass_ 0 there is no mass to divide by, so nothing changes.
void Body::addImpulse(Vec2 impulse) {
    if (!finite(impulse)) return;
    if (body_) {
        if (body_->GetType() == b2_dynamicBody)
            body_->ApplyLinearImpulseToCenter({impulse.x, impulse.y}, true);
    } else if (kind_ == Kind::Dynamic && mass_ > 0) {
        velocity_ += impulse / mass_;
    }
}

void Body::teleport(Vec2 position) {
    teleport(position, object().rotation());
}

void Body::teleport(Vec2 position, float rotationDegrees) {
    if (!finite(position) || !std::isfinite(rotationDegrees)) return;
    Object& o = object();
    o.setPosition({position.x, position.y, o.position().z});
    o.setRotation(rotationDegrees);
    // The object keeps its z, and physics gets the pose read back from the object after the
    // change.
    if (physics_) physics_->teleport(*this, o.position().xy(), o.rotation());
}

float Body::mass() const {
    return body_ ? body_->GetMass() : mass_;
}

void Body::setMass(float mass) {
    if (!std::isfinite(mass)) return;
    // A negative mass becomes 0, which hands the choice back to the colliders.
    mass_ = mass > 0 ? mass : 0;
    applyMass();
}

void Body::setGravityScale(float s) {
    if (!std::isfinite(s)) return;
    gravityScale_ = s;
    if (body_) body_->SetGravityScale(s);
}

void Body::setFixedRotation(bool on) {
    fixedRotation_ = on;
    if (body_ && body_->IsFixedRotation() != on) {
        body_->SetFixedRotation(on);
        // SetFixedRotation resets the mass data from the fixtures, so a mass set by hand has to be
        // put back.
        applyMass();
    }
}

bool Body::awake() const {
    return body_ && body_->IsAwake();
}

}  // namespace vox
