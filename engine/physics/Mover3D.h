// A body in three dimensions, for the few objects that move in depth as well (the skate mode's
// scenery): it has a velocity, an optional pull of gravity, and its own axes. It touches
// nothing; every fixed step it moves its object by velocity × step.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace vox {

class Mover3D : public Component {
  public:
    void visitFields(FieldVisitor& v) override;
    void onFixedStep() override;

    Vec3 velocity() const { return velocity_; }
    void setVelocity(Vec3 v);
    // The object's own axes in the world. Objects turn about z only, so `facing` (the designer's
    // forward axis before that turn, +z by default) says where forward points.
    Vec3 forward() const;
    Vec3 back() const { return forward() * -1.0f; }
    Vec3 right() const;
    Vec3 up() const;
    // A velocity given along its own axes (x right, y up, z forward), turned into the world's.
    void setLocalVelocity(Vec3 v);

  private:
    Vec3 velocity_;
    Vec3 facing_{0, 0, 1};
    float gravityScale_ = 0;
};

}  // namespace vox
