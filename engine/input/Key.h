// Keys the game can ask about, by our own names. Escape is the back key: the Android back button
// arrives as Escape too.
#pragma once

#include <string>
#include <string_view>

namespace vox {

enum class Key {
    Unknown,
    Escape,
    Return,
    Backspace,
    Delete,
    Tab,
    Space,
    Left,
    Right,
    Up,
    Down,
    Home,
    End,
    F11,
    Shift,
    Control,
    Alt,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Num0,
    Num1,
    Num2,
    Num3,
    Num4,
    Num5,
    Num6,
    Num7,
    Num8,
    Num9,
    Count
};

// "Escape", "Return", "Space", "A", "7", "F11"…; Unknown for other names.
Key keyFromName(std::string_view name);
std::string keyName(Key k);

}  // namespace vox
