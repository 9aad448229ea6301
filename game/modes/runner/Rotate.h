// A spinning decoration: every frame it turns about its own axes by `direction` × frame time ×
// `rotSpeed` degrees. The world is flat, so a turn about z shows as a turn, and a turn about x or
// y as the sprite narrowing and widening as it would seen edge-on (a coin flipping over).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class Rotate : public vox::Behaviour {
  public:
    float rotSpeed = 1;
    vox::Vec3 direction{0, 0, 1};

    void visitFields(vox::FieldVisitor& v) override;
    void onStart() override;
    void onFrame() override;

    // The turns so far about x, y and z, in degrees (z is also the object's own rotation).
    vox::Vec3 angles() const { return angles_; }

  private:
    vox::Vec3 angles_;
    vox::Vec3 restScale_{1, 1, 1};
};

}  // namespace game
