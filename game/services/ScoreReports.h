// Scores the modes send to their leaderboards: the voice jump's and the skate's new bests, and
// each goal the player scores in football (its board adds them up). The boards are named by the
// game's own names in content/settings.json; the social service decides where they go (kept on
// the device, or sent to the game's server).
#pragma once

#include <cstdint>
#include <string>

namespace vox {
class Engine;
}

namespace game {

// The settings' names of the modes' boards.
inline constexpr const char* kJumpBoard = "leaderboard_high_score";
inline constexpr const char* kSkateBoard = "skate_best";
inline constexpr const char* kFootballGoalsBoard = "football_goals";

// Reports `score` to the board the settings call `board`; failures are only logged.
void ReportScore(vox::Engine& engine, const std::string& board, int64_t score);

}  // namespace game
