// The game's achievements and leaderboard as the social service knows them. The ids are the
// project's settings ("social" in content/settings.json); the code only knows their roles.
#pragma once

#include <string>

namespace vox {
class Engine;
}

namespace game {

class SocialIds {
  public:
    // Voice-jump score 5, 10, 15, 20 and 25 reached.
    static std::string achievement_scream_power_5(vox::Engine& engine);
    static std::string achievement_scream_power_10(vox::Engine& engine);
    static std::string achievement_scream_power_15(vox::Engine& engine);
    static std::string achievement_scream_power_20(vox::Engine& engine);
    static std::string achievement_scream_power_25(vox::Engine& engine);
    // The game's leaderboard.
    static std::string leaderboard_high_score(vox::Engine& engine);

    // The id the settings give the entry the game calls `name`; empty (and a warning) when the
    // settings have none.
    static std::string lookup(vox::Engine& engine, const std::string& name);
};

}  // namespace game
