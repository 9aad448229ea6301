// Game controller buttons by our own names (the layout of the common pads: A at the bottom of
// the four face buttons, B at the right), and the kind of device the player used last.
#pragma once

#include <string>
#include <string_view>

namespace vox {

enum class PadButton { A, B, X, Y, Back, Start, Up, Down, Left, Right, Count };

// "a", "b", "x", "y", "back", "start", "up", "down", "left", "right"; Count for other names.
PadButton padButtonFromName(std::string_view name);
std::string padButtonName(PadButton b);

// What the player steered with last: on-screen controls matter for pointer and touch only.
enum class InputDevice { None, Pointer, Touch, Keys, Pad };

}  // namespace vox
