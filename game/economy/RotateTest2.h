// Turns the skin preview by dragging it: while a press that began on the model is held, the
// pointer's movement turns it about the vertical axis, a degree per pixel at the default
// sensitivity; dragging right and dragging up turn it the same way.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

class RotateTest2 : public vox::Behaviour {
  public:
    void onPressBegin() override;
    void onPressEnd() override;
    void onFrame() override;

    bool rotating() const { return _isRotating; }

  private:
    float _sensitivity = 1;
    vox::Vec3 _mouseReference{};
    vox::Vec3 _mouseOffset{};
    vox::Vec3 _rotation{};
    bool _isRotating = false;
};

}  // namespace game
