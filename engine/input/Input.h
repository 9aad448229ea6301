// What the game asks of input each frame: the pointer (canvas pixels, y up from the bottom;
// the first finger counts as the pointer), touches, keys and the back key. Reads the running
// engine's input module; everything reads as "nothing pressed" without one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"
#include "engine/input/Touch.h"

namespace vox {

class Input {
  public:
    // Button 0 is the primary (left) button, 1 the middle, 2 the secondary.
    static bool buttonHeld(int button = 0);
    static bool buttonDown(int button = 0);  // went down this frame
    static bool buttonUp(int button = 0);    // went up this frame
    static Vec2 pointerPosition();

    static int touchCount();
    // The i-th finger on the screen (a default touch when there is none).
    static Touch touch(int i);
    static const std::vector<Touch>& touches();

    static bool keyHeld(Key k);
    static bool keyDown(Key k);
    static bool keyUp(Key k);
    // The back key went down this frame (Escape; the Android back button arrives as Escape).
    static bool backDown() { return keyDown(Key::Escape); }
    // Game controller buttons, and the left stick (x right, y up, each −1 … 1).
    static bool padHeld(PadButton b);
    static bool padDown(PadButton b);
    static Vec2 stick();
    // Left or right on the pad, the d-pad or the stick past half way: −1, 0 or 1.
    static int padDirection();
    static InputDevice lastDevice();
    // Text typed this frame outside text fields.
    static std::string typedText();
};

}  // namespace vox
