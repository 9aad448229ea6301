// The progress store keys of the menu's player name and play counters. The С of "SkateСlick" is
// the Cyrillic capital Es (U+0421), as it has always been stored; a Latin C would be another key.
#pragma once

namespace game::keys {

inline constexpr const char* kName = "name";
inline constexpr const char* kClicks = "clik";
inline constexpr const char* kClicks1 = "clik1";
inline constexpr const char* kClicks2 = "clik2";
inline constexpr const char* kFootball = "football";
inline constexpr const char* kSkateClicks = "Skate\u0421lick";
inline constexpr const char* kVolumeTried = "_try";
inline constexpr const char* kVolume = "Volume";
// In the text preference file.
inline constexpr const char* kMute = "Mute";
inline constexpr const char* kScore = "Score";

}  // namespace game::keys
