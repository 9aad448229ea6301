// The project's social settings, from the "social" section of content/settings.json: the
// achievements and leaderboards the service knows, each with the name the game's code uses for
// it, the id the service knows it by, and the title the player reads, and the words of the
// achievements and leaderboard views.
#pragma once

#include <cstdint>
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

// What the achievements and leaderboard views say, from "social" → "texts". The engine has none
// of its own: with no settings the views say nothing.
struct SocialTexts {
    std::string achievements;  // the achievements view's title
    std::string records;       // the leaderboard view's title when no board is set
    std::string noRecords;     // a board with nothing on it
    std::string you;           // the player's own line when signed out ("1. {you} — 42")
    std::string offline;       // over a board the server could not give
    std::string yourBest;      // the device's own best, "{score}" where it goes
    std::string loading;       // a board whose answer has not come yet

    // `yourBest` with the score in it (the text as it is when it has no "{score}").
    std::string yourBestLine(int64_t score) const;
};

class SocialConfig {
  public:
    std::vector<SocialEntry> achievements;  // in the order the achievements view lists them
    std::vector<SocialEntry> leaderboards;
    SocialTexts texts;

    // Reads the "social" section; problems are added to `problems` and the rest is still read.
    static SocialConfig fromSettings(const nlohmann::json& settings,
                                     std::vector<std::string>& problems);

    const SocialEntry* achievement(const std::string& id) const;
    const SocialEntry* leaderboard(const std::string& id) const;
    // The id of the entry the game calls `name` (achievements first); empty when unknown.
    std::string idOf(const std::string& name) const;
};

}  // namespace vox
