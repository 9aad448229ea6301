// Turns the skin preview with a finger: a moving touch turns it about the vertical axis, a
// tenth of a degree per pixel of sideways movement (a swipe to the right turns it one way, to
// the left the other). A touch that has just begun or rests does nothing.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/input/Touch.h"

namespace game {

class RotateCharacterMenu : public vox::Behaviour {
  public:
    void onFrame() override;

    // The last step applied: Euler angles in degrees, only the vertical one turns.
    vox::Vec3 lastStep() const { return RotationY; }

  private:
    vox::Touch touch;
    vox::Vec3 RotationY{};
    float rotateSpeedmodifier = 0.1f;
};

}  // namespace game
