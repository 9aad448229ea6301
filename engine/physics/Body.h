// A rigid body on Box2D: dynamic (moved by forces and contacts), kinematic (moved by its velocity
// or by code) or static. Its colliders are the Collider components of its object and of children
// that have no body of their own. One unit is one metre; angles are degrees, as on objects.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

class b2Body;

namespace vox {

class PhysicsModule;

class Body : public Component {
  public:
    enum class Kind { Dynamic, Kinematic, Static };

    void visitFields(FieldVisitor& v) override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    Kind kind() const { return kind_; }
    void setKind(Kind k);
    bool kinematic() const { return kind_ == Kind::Kinematic; }
    // On: kinematic. Off: dynamic again. Contacts end and are found again on the next step.
    void setKinematic(bool on) { setKind(on ? Kind::Kinematic : Kind::Dynamic); }

    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    float angularVelocity() const;  // degrees per second, counter-clockwise
    void setAngularVelocity(float degreesPerSecond);
    // A force that acts during the next physics step only: Δv = F / m · step.
    void addForce(Vec2 force);
    // A change of momentum now: Δv = J / m.
    void addImpulse(Vec2 impulse);
    void addTorque(float torque);

    // Moves the body (and its object) at once, keeping its velocity.
    void teleport(Vec2 position);
    void teleport(Vec2 position, float rotationDegrees);

    float mass() const;
    // A mass of 0 takes the mass from the colliders' areas and densities.
    void setMass(float mass);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float s);
    bool fixedRotation() const { return fixedRotation_; }
    void setFixedRotation(bool on);
    bool awake() const;

  private:
    friend class PhysicsModule;
    void pushSettings();  // the designer values onto the Box2D body
    void applyMass();

    PhysicsModule* physics_ = nullptr;
    b2Body* body_ = nullptr;

    Kind kind_ = Kind::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool fixedRotation_ = false;
    bool bullet_ = false;
    bool sleeps_ = true;
    // Kept while the body is out of the simulation, so it moves on as it left.
    Vec2 velocity_;
    float angularVelocity_ = 0;

    Vec2 pendingForce_;
    float pendingTorque_ = 0;
    // The object's pose as last exchanged with Box2D: a difference means code moved it.
    Vec2 syncedPosition_;
    float syncedRotation_ = 0;
    float syncedAngle_ = 0;  // Box2D's angle in radians at that moment
};

}  // namespace vox
