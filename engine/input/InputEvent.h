// One input event, from the window or injected (tests, input scripts). Positions are canvas
// pixels, y up from the bottom, the same space the game reads the pointer in.
#pragma once

#include <string>

#include "engine/core/Math.h"
#include "engine/input/Key.h"
#include "engine/input/Pad.h"

namespace vox {

struct InputEvent {
    enum class Type {
        PointerDown,
        PointerUp,
        PointerMove,
        TouchBegin,
        TouchMove,
        TouchEnd,
        KeyDown,
        KeyUp,
        Text,
        PadDown,   // a game controller button went down
        PadUp,     // and up
        PadStick,  // the left stick moved: `position` holds it, x right and y up, each −1 … 1
        PadLost    // the controller went away: everything on it is let go
    };
    Type type = Type::PointerMove;
    int button = 0;  // pointer events: 0 primary, 1 middle, 2 secondary
    int finger = 0;  // touch events: the finger's id
    Vec2 position{};
    Key key = Key::Unknown;
    bool repeat = false;  // a key held down and repeating
    std::string text;     // UTF-8 typed text
    PadButton pad = PadButton::Count;

    static InputEvent pointer(Type t, Vec2 p, int button = 0) {
        InputEvent e;
        e.type = t, e.position = p, e.button = button;
        return e;
    }
    static InputEvent touch(Type t, int finger, Vec2 p) {
        InputEvent e;
        e.type = t, e.finger = finger, e.position = p;
        return e;
    }
    static InputEvent keyEvent(Type t, Key k, bool repeat = false) {
        InputEvent e;
        e.type = t, e.key = k, e.repeat = repeat;
        return e;
    }
    static InputEvent padEvent(Type t, PadButton b) {
        InputEvent e;
        e.type = t, e.pad = b;
        return e;
    }
    static InputEvent stick(Vec2 v) {
        InputEvent e;
        e.type = Type::PadStick, e.position = v;
        return e;
    }
    static InputEvent typed(std::string s) {
        InputEvent e;
        e.type = Type::Text, e.text = std::move(s);
        return e;
    }
};

// Where a pointer comes from when widgets and colliders are pressed: the mouse, or a finger.
constexpr int kMousePointer = -1;

}  // namespace vox
