// The game's view of the input module.
#include "engine/input/Input.h"

#include "engine/input/InputModule.h"
#include "engine/runtime/Engine.h"

namespace vox {

// Answers each question from the engine's input module, looked up anew on every call, so nothing
// is cached here. The answers are the state the module built in its last frameBegin and stay the
// same until the next one. Without a module the result is neutral: false, a zero vector, no
// touches, empty text or InputDevice::None. The touch queries share one list, and padDirection is
// worked out from padHeld and stick.
bool Input::buttonHeld(const Engine& engine, int b) {
    auto* in = engine.module<InputModule>();
    return in && in->buttonHeld(b);
}
bool Input::buttonDown(const Engine& engine, int b) {
    auto* in = engine.module<InputModule>();
    return in && in->buttonDown(b);
}
bool Input::buttonUp(const Engine& engine, int b) {
    auto* in = engine.module<InputModule>();
    return in && in->buttonUp(b);
}
Vec2 Input::pointerPosition(const Engine& engine) {
    auto* in = engine.module<InputModule>();
    return in ? in->pointerPosition() : Vec2{};
}
int Input::touchCount(const Engine& engine) {
    return int(touches(engine).size());
}
Touch Input::touch(const Engine& engine, int i) {
    const auto& t = touches(engine);
    // i is a place in the list, not a finger id: with two touches, 0 and 1 are answered, while 2
    // or -1 gives a default Touch.
    return i >= 0 && size_t(i) < t.size() ? t[size_t(i)] : Touch{};
}
const std::vector<Touch>& Input::touches(const Engine& engine) {
    // The result is a reference, so the empty list must outlive the call.
    static const std::vector<Touch> none;
    auto* in = engine.module<InputModule>();
    return in ? in->touches() : none;
}
bool Input::keyHeld(const Engine& engine, Key k) {
    auto* in = engine.module<InputModule>();
    return in && in->keyHeld(k);
}
bool Input::keyDown(const Engine& engine, Key k) {
    auto* in = engine.module<InputModule>();
    return in && in->keyDown(k);
}
bool Input::keyUp(const Engine& engine, Key k) {
    auto* in = engine.module<InputModule>();
    return in && in->keyUp(k);
}
bool Input::padHeld(const Engine& engine, PadButton b) {
    auto* in = engine.module<InputModule>();
    return in && in->padHeld(b);
}
bool Input::padDown(const Engine& engine, PadButton b) {
    auto* in = engine.module<InputModule>();
    return in && in->padDown(b);
}
Vec2 Input::stick(const Engine& engine) {
    auto* in = engine.module<InputModule>();
    return in ? in->stick() : Vec2{};
}
int Input::padDirection(const Engine& engine) {
    int dir = 0;
    // Pad and stick on the same side count once, opposite sides cancel: Left held with the stick
    // at 0.8 gives 0. Exactly 0.5 does not count.
    if (padHeld(engine, PadButton::Left) || stick(engine).x < -0.5f) dir -= 1;
    if (padHeld(engine, PadButton::Right) || stick(engine).x > 0.5f) dir += 1;
    return dir;
}
InputDevice Input::lastDevice(const Engine& engine) {
    auto* in = engine.module<InputModule>();
    return in ? in->lastDevice() : InputDevice::None;
}
std::string Input::typedText(const Engine& engine) {
    auto* in = engine.module<InputModule>();
    return in ? in->typedText() : std::string();
}

}  // namespace vox
