// Key names for input scripts and messages.
#include "engine/input/Key.h"

#include <array>

namespace vox {

namespace {
// Converts keys to names and back. The table is indexed by the enum's value, so its order must
// match Key from Unknown to Alt. Letters and digits are counted from Key::A and Key::Num0, which
// needs those runs to stay unbroken.
constexpr std::array<std::string_view, 17> kNamed = {
    "Unknown", "Escape", "Return", "Backspace", "Delete", "Tab",   "Space",   "Left", "Right",
    "Up",      "Down",   "Home",   "End",       "F11",    "Shift", "Control", "Alt"};
}

// Whole names must match in case, while a single letter may have either: "escape" is unknown, but
// "g" gives Key::A + 6.
Key keyFromName(std::string_view name) {
    for (size_t i = 1; i < kNamed.size(); ++i)
        if (kNamed[i] == name) return Key(i);
    if (name == "Enter") return Key::Return;
    if (name == "Back") return Key::Escape;
    if (name.size() == 1) {
        char c = name[0];
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
        if (c >= 'A' && c <= 'Z') return Key(int(Key::A) + (c - 'A'));
        if (c >= '0' && c <= '9') return Key(int(Key::Num0) + (c - '0'));
    }
    return Key::Unknown;
}

std::string keyName(Key k) {
    int i = int(k);
    if (i >= 0 && size_t(i) < kNamed.size()) return std::string(kNamed[size_t(i)]);
    if (k >= Key::A && k <= Key::Z) return std::string(1, char('A' + (i - int(Key::A))));
    if (k >= Key::Num0 && k <= Key::Num9) return std::string(1, char('0' + (i - int(Key::Num0))));
    return "Unknown";
}

}  // namespace vox
