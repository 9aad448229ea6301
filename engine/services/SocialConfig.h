// The project's social settings, from the "social" section of content/settings.json: the
// achievements and leaderboards the service knows, each with the name the game's code uses for
// it, the id the service knows it by, and the title the player reads.
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vox {

struct SocialEntry {
    std::string name;   // the game's own name for it ("achievement_scream_power_5")
    std::string id;     // what the service knows it by
    std::string title;  // what the player reads
    // A leaderboard that adds up what is reported (goals scored) rather than keeping the best.
    bool total = false;
    // The progress-store key of the player's own best for this board, as the records panel
    // shows it (empty when the board has none).
    std::string record;
};

class SocialConfig {
  public:
    std::vector<SocialEntry> achievements;  // in the order the achievements view lists them
    std::vector<SocialEntry> leaderboards;

    // Reads the "social" section; problems are added to `problems` and the rest is still read.
    static SocialConfig fromSettings(const nlohmann::json& settings,
                                     std::vector<std::string>& problems);

    const SocialEntry* achievement(const std::string& id) const;
    const SocialEntry* leaderboard(const std::string& id) const;
    // The id of the entry the game calls `name` (achievements first); empty when unknown.
    std::string idOf(const std::string& name) const;
};

}  // namespace vox
