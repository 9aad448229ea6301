// The social service when the game has a server: the device is signed in as soon as it asks
// (the server sign-in happens on the way, and reports wait in the outbox until it has), scores
// and achievement progress go to the outbox, leaderboards are read from the server and the last
// one read is kept for offline starts. The player's own bests and progress are also kept on the
// device, as the local service keeps them, so an offline leaderboard can still show them.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/ServiceQueue.h"
#include "engine/services/SocialConfig.h"
#include "engine/services/SocialOverlay.h"
#include "engine/services/SocialService.h"
#include "engine/services/SocialStore.h"

namespace vox {

class ServerLink;

// One board as the leaderboard screen shows it: the top, the player's place and neighbours.
struct BoardView {
    std::string board;
    std::vector<LeaderboardEntry> top;
    std::vector<LeaderboardEntry> around;  // the player's neighbours and the player
    int myRank = 0;                        // 0: the player has no record there (yet)
    int64_t localBest = -1;                // the device's own best; -1 for none
    bool fresh = false;                    // read from the server just now (else the cache)
};

class ServerSocialService : public SocialService {
  public:
    static constexpr int kTopRows = 10;
    static constexpr int kNeighbours = 1;

    // `playerName` and `storedBest` as for LocalSocialService.
    ServerSocialService(ServerLink& link, SocialConfig config, std::unique_ptr<SocialStore> store,
                        std::function<std::string()> playerName,
                        std::function<int32_t(const std::string& key)> storedBest);

    bool signedIn() const override { return signedIn_; }
    std::string userName() const override;
    void signIn(Done done) override;
    void reportScore(int64_t score, const std::string& leaderboard, Done done) override;
    void reportProgress(const std::string& achievement, double progress, Done done) override;
    void loadScores(const std::string& leaderboard, ScoresDone done) override;
    void showAchievements() override;
    std::vector<AchievementState> achievements() override;
    void showLeaderboard(const std::string& leaderboard) override;
    SocialOverlay* view() override { return &overlay_; }

    // The top and the player's neighbours of a board, from the server, or from the cache with
    // `fresh` false when it cannot be reached.
    void loadBoard(const std::string& board, std::function<void(const BoardView&)> done);
    // The rows the leaderboard screen shows for a board.
    std::vector<SocialOverlay::Row> rowsFor(const BoardView& v) const;

    void tick(double realSeconds) { queue_.advance(realSeconds); }
    void deliver() { queue_.deliver(); }

  private:
    void answer(Done done, bool ok);
    ServerLink& link_;
    SocialConfig config_;
    std::unique_ptr<SocialStore> store_;
    std::function<std::string()> playerName_;
    std::function<int32_t(const std::string& key)> storedBest_;
    ServiceQueue queue_;
    SocialOverlay overlay_;
    bool signedIn_ = false;
    uint64_t viewSerial_ = 0;
    std::string lastBoard_;  // the board reported to last: the view opens on it  // answers for a view the player has left are dropped
};

}  // namespace vox
