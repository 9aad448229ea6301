// Turning the preview by dragging.
#include "game/economy/RotateTest2.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "game/economy/ModelYaw.h"

namespace game {

namespace {
// Turns the model by the pointer's movement between frames while a press is held. onPressBegin()
// sets the reference point, so the first step counts only movement since the press.
vox::Vec3 pointer(const vox::Engine& engine) {
    vox::Vec2 p = vox::Input::pointerPosition(engine);
    return {p.x, p.y, 0};
}
}  // namespace

void RotateTest2::onPressBegin() {
    _isRotating = true;
    _mouseReference = pointer(engine());
}

void RotateTest2::onPressEnd() {
    _isRotating = false;
}

void RotateTest2::onFrame() {
    if (!_isRotating) return;
    vox::Vec3 now = pointer(engine());
    _mouseOffset = now - _mouseReference;
    _rotation = {0, -(_mouseOffset.x + _mouseOffset.y) * _sensitivity, 0};
    ModelYaw::of(object()).turn(_rotation.y);
    // Without moving the reference on, every frame would add the whole drag again. A step of 10 in
    // x and 5 in y turns by -15 degrees once.
    _mouseReference = now;
}

}  // namespace game
