// Pad button names for input scripts and messages.
#include "engine/input/Pad.h"

#include <array>

namespace vox {

namespace {
// Maps pad buttons to names and back by position, so the table must follow the order of PadButton.
constexpr std::array<std::string_view, size_t(PadButton::Count)> kNames = {
    "a", "b", "x", "y", "back", "start", "up", "down", "left", "right"};
}

// The match is exact, so "A" finds nothing and gives Count.
PadButton padButtonFromName(std::string_view name) {
    for (size_t i = 0; i < kNames.size(); ++i)
        if (kNames[i] == name) return PadButton(i);
    return PadButton::Count;
}

std::string padButtonName(PadButton b) {
    size_t i = size_t(b);
    return i < kNames.size() ? std::string(kNames[i]) : std::string("unknown");
}

}  // namespace vox
