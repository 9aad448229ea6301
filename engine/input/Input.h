// What the game asks of input each frame: the pointer (canvas pixels, y up from the bottom;
// the first finger counts as the pointer), touches, keys and the back key. Reads an
// engine's input module; everything reads as "nothing pressed" without one.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"
#include "engine/input/Touch.h"

namespace vox {

class Engine;

class Input {
  public:
    // Button 0 is the primary (left) button, 1 the middle, 2 the secondary.
    static bool buttonHeld(const Engine& engine, int button = 0);
    static bool buttonDown(const Engine& engine, int button = 0);  // went down this frame
    static bool buttonUp(const Engine& engine, int button = 0);    // went up this frame
    static Vec2 pointerPosition(const Engine& engine);

    static int touchCount(const Engine& engine);
    // The i-th finger on the screen (a default touch when there is none).
    static Touch touch(const Engine& engine, int i);
    static const std::vector<Touch>& touches(const Engine& engine);

    static bool keyHeld(const Engine& engine, Key k);
    static bool keyDown(const Engine& engine, Key k);
    static bool keyUp(const Engine& engine, Key k);
    // The back key went down this frame (Escape; the Android back button arrives as Escape).
    static bool backDown(const Engine& engine) { return keyDown(engine, Key::Escape); }
    // Game controller buttons, and the left stick (x right, y up, each −1 … 1).
    static bool padHeld(const Engine& engine, PadButton b);
    static bool padDown(const Engine& engine, PadButton b);
    static Vec2 stick(const Engine& engine);
    // Left or right on the pad, the d-pad or the stick past half way: −1, 0 or 1.
    static int padDirection(const Engine& engine);
    static InputDevice lastDevice(const Engine& engine);
    // Text typed this frame outside text fields.
    static std::string typedText(const Engine& engine);
};

}  // namespace vox
