// Drives input the way a player would, for tests and benchmarks: each call queues the events and
// runs one frame, so widgets, collider presses and the game's own checks all see them.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/InputEvent.h"
#include "engine/input/Key.h"
#include "engine/testing/Harness.h"

namespace vox {
class OffscreenCanvas;
}

namespace vox::testing {

// Presses and releases the pointer over the named active object: its widget's centre, or its
// position through the main camera. `holdFrames` frames pass between press and release. False
// when no active object has that name (nothing is pressed then).
bool click(Harness& h, const std::string& objectName, int holdFrames = 1);
// Press and release at a canvas point (pixels, y up from the bottom).
void clickAt(Harness& h, Vec2 canvas, int holdFrames = 1);
void pointerDown(Harness& h, Vec2 canvas);
void pointerMove(Harness& h, Vec2 canvas);
void pointerUp(Harness& h, Vec2 canvas);
// Press at `from`, move to `to` in `steps` frames, release there.
void drag(Harness& h, Vec2 from, Vec2 to, int steps = 5);
// Down this frame, up the next.
void pressKey(Harness& h, Key key);
// Down this frame and held until released (each runs one frame).
void holdKey(Harness& h, Key key);
void releaseKey(Harness& h, Key key);
void typeText(Harness& h, const std::string& utf8);
// A game controller: a button pressed and let go (one frame each), the left stick held at `at`.
void pressPad(Harness& h, PadButton b);
void holdStick(Harness& h, Vec2 at);
void touch(Harness& h, InputEvent::Type phase, int finger, Vec2 canvas);
// The canvas point where the named object would be pressed (0, 0 when there is none).
Vec2 pressPointOf(Harness& h, const std::string& objectName);
// Draws the current frame with the headless renderer.
OffscreenCanvas& renderFrame(Harness& h);

}  // namespace vox::testing
