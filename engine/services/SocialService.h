// The social service the game talks to: sign the player in, report scores and achievement
// progress, read a leaderboard back, and open the service's own views over the game. Every
// completion runs once, on the main thread, in a later frame than the call that asked; capture
// handles in it, not pointers to behaviours.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/LeaderboardEntry.h"

namespace vox {

class SocialOverlay;

class SocialService {
  public:
    using Done = std::function<void(bool ok)>;
    // An achievement as the player's quests card lists it.
    struct AchievementState {
        std::string id;
        std::string title;
        double progress = 0;  // percent; 100 when reached
    };

    using ScoresDone = std::function<void(bool ok, const std::vector<LeaderboardEntry>& entries)>;

    // The name of a player who has not chosen one. It is not a word of the views: the player's
    // scores are kept under it in the progress database, and the server gives a nameless player
    // the same one, so it stays as it is whatever the settings' texts say.
    static constexpr const char* kUnnamedPlayer = "Игрок";

    virtual ~SocialService() = default;

    virtual bool signedIn() const = 0;
    // The signed-in player's display name; empty while signed out.
    virtual std::string userName() const = 0;
    virtual void signIn(Done done) = 0;
    virtual void reportScore(int64_t score, const std::string& leaderboard, Done done) = 0;
    // Progress in percent; 100 unlocks the achievement.
    virtual void reportProgress(const std::string& achievement, double progress, Done done) = 0;
    // The kept entries of a leaderboard, best first.
    virtual void loadScores(const std::string& leaderboard, ScoresDone done) = 0;
    virtual void showAchievements() = 0;
    // Every achievement the service knows, in its order, with the progress kept for it.
    virtual std::vector<AchievementState> achievements() { return {}; }
    virtual void showLeaderboard(const std::string& leaderboard) = 0;
    // The service's own view over the game, when it draws one on our canvas (else nullptr).
    virtual SocialOverlay* view() { return nullptr; }
};

}  // namespace vox
