// The progress store keys of the football options. The football code writes the same literals
// where it reads or writes them; "chosenBoard" and "chosenTeam" are kept for the team choice.
#pragma once

namespace game {

struct GameConstants {
    static constexpr const char* CHOSEN_BOARD = "chosenBoard";
    static constexpr const char* CHOSEN_TEAM = "chosenTeam";
    static constexpr const char* MUSIC = "music";
    static constexpr const char* SOUND = "sound";
    static constexpr const char* CONTROL_TYPES = "controlTypes";
};

}  // namespace game
