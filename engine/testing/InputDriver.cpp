// Injected input for tests.
#include "engine/testing/InputDriver.h"

#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"

namespace vox::testing {

namespace {
// Turns simulated player actions into input events and steps the harness so the engine handles
// them. Calls go through send, which injects one event and then runs one frame, so consecutive
// sends land in separate frames. The named-object functions first ask InputModule for a canvas
// point.
void send(Harness& h, InputEvent e) {
    if (auto* in = h.engine().module<InputModule>()) in->inject(std::move(e));
    h.step();
}
}  // namespace

void pointerDown(Harness& h, Vec2 p) {
    // The move shares the frame of the press that follows, so the pointer is already at the point
    // when the press arrives.
    if (auto* in = h.engine().module<InputModule>())
        in->inject(InputEvent::pointer(InputEvent::Type::PointerMove, p));
    send(h, InputEvent::pointer(InputEvent::Type::PointerDown, p));
}
void pointerMove(Harness& h, Vec2 p) {
    send(h, InputEvent::pointer(InputEvent::Type::PointerMove, p));
}
void pointerUp(Harness& h, Vec2 p) {
    send(h, InputEvent::pointer(InputEvent::Type::PointerUp, p));
}

void clickAt(Harness& h, Vec2 p, int holdFrames) {
    pointerDown(h, p);
    // pointerDown has already run one held frame, so a holdFrames of 3 adds two here.
    if (holdFrames > 1) h.step(holdFrames - 1);
    pointerUp(h, p);
}

Vec2 pressPointOf(Harness& h, const std::string& name) {
    Object* o = h.find(name);
    auto* in = h.engine().module<InputModule>();
    if (!o || !in) return {};
    return in->pressPoint(*o).value_or(Vec2{});
}

bool click(Harness& h, const std::string& name, int holdFrames) {
    Object* o = h.find(name);
    auto* in = h.engine().module<InputModule>();
    if (!o || !in) return false;
    auto p = in->pressPoint(*o);
    // An object without a press point counts as a failed click, and no event is sent.
    if (!p) return false;
    clickAt(h, *p, holdFrames);
    return true;
}

void drag(Harness& h, Vec2 from, Vec2 to, int steps) {
    pointerDown(h, from);
    // Five steps from x 0 to 100 visit 20, 40, 60, 80 and 100, so the last move lands on the
    // release point. With zero steps the loop, and its division, is skipped.
    for (int i = 1; i <= steps; ++i) pointerMove(h, from + (to - from) * (float(i) / float(steps)));
    pointerUp(h, to);
}

void pressKey(Harness& h, Key key) {
    send(h, InputEvent::keyEvent(InputEvent::Type::KeyDown, key));
    send(h, InputEvent::keyEvent(InputEvent::Type::KeyUp, key));
}

void pressPad(Harness& h, PadButton b) {
    send(h, InputEvent::padEvent(InputEvent::Type::PadDown, b));
    send(h, InputEvent::padEvent(InputEvent::Type::PadUp, b));
}

void holdStick(Harness& h, Vec2 at) {
    // Nothing here recentres the stick; that takes another call.
    send(h, InputEvent::stick(at));
}

void holdKey(Harness& h, Key key) {
    send(h, InputEvent::keyEvent(InputEvent::Type::KeyDown, key));
}

void releaseKey(Harness& h, Key key) {
    send(h, InputEvent::keyEvent(InputEvent::Type::KeyUp, key));
}

void typeText(Harness& h, const std::string& utf8) {
    send(h, InputEvent::typed(utf8));
}

void touch(Harness& h, InputEvent::Type phase, int finger, Vec2 p) {
    send(h, InputEvent::touch(phase, finger, p));
}

OffscreenCanvas& renderFrame(Harness& h) {
    // Needs an engine with a RenderModule, and does not step the harness itself.
    return h.engine().module<RenderModule>()->capture();
}

}  // namespace vox::testing
