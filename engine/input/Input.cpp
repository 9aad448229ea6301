// The game's view of the input module.
#include "engine/input/Input.h"

#include "engine/input/InputModule.h"

namespace vox {

bool Input::buttonHeld(int b) {
    auto* in = activeInput();
    return in && in->buttonHeld(b);
}
bool Input::buttonDown(int b) {
    auto* in = activeInput();
    return in && in->buttonDown(b);
}
bool Input::buttonUp(int b) {
    auto* in = activeInput();
    return in && in->buttonUp(b);
}
Vec2 Input::pointerPosition() {
    auto* in = activeInput();
    return in ? in->pointerPosition() : Vec2{};
}
int Input::touchCount() {
    return int(touches().size());
}
Touch Input::touch(int i) {
    const auto& t = touches();
    return i >= 0 && size_t(i) < t.size() ? t[size_t(i)] : Touch{};
}
const std::vector<Touch>& Input::touches() {
    static const std::vector<Touch> none;
    auto* in = activeInput();
    return in ? in->touches() : none;
}
bool Input::keyHeld(Key k) {
    auto* in = activeInput();
    return in && in->keyHeld(k);
}
bool Input::keyDown(Key k) {
    auto* in = activeInput();
    return in && in->keyDown(k);
}
bool Input::keyUp(Key k) {
    auto* in = activeInput();
    return in && in->keyUp(k);
}
bool Input::padHeld(PadButton b) {
    auto* in = activeInput();
    return in && in->padHeld(b);
}
bool Input::padDown(PadButton b) {
    auto* in = activeInput();
    return in && in->padDown(b);
}
Vec2 Input::stick() {
    auto* in = activeInput();
    return in ? in->stick() : Vec2{};
}
int Input::padDirection() {
    int dir = 0;
    if (padHeld(PadButton::Left) || stick().x < -0.5f) dir -= 1;
    if (padHeld(PadButton::Right) || stick().x > 0.5f) dir += 1;
    return dir;
}
InputDevice Input::lastDevice() {
    auto* in = activeInput();
    return in ? in->lastDevice() : InputDevice::None;
}
std::string Input::typedText() {
    auto* in = activeInput();
    return in ? in->typedText() : std::string();
}

}  // namespace vox
