// The names of the game's scenes, as listed in content/scenes/index.json.
#pragma once

namespace game::scenes {

inline constexpr const char* kStart = "Start";
inline constexpr const char* kLoading = "Loading";
inline constexpr const char* kMenu = "Menu";
inline constexpr const char* kVoiceJump = "Game";
inline constexpr const char* kVoiceRunner = "GameScene";
inline constexpr const char* kFootball = "Football";
inline constexpr const char* kSkate = "Skate";
inline constexpr const char* kCalibration = "Calibration";

}  // namespace game::scenes
