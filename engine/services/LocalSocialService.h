// The social service that ships with the game: the local player signs in under the name kept in
// the progress store, reports are kept in the progress database, a leaderboard query returns
// what is kept, and the achievements and leaderboard views are overlays over the game. The
// harness can make sign-in or reports fail.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/services/ServiceQueue.h"
#include "engine/services/SocialConfig.h"
#include "engine/services/SocialOverlay.h"
#include "engine/services/SocialService.h"
#include "engine/services/SocialStore.h"

namespace vox {

class LocalSocialService : public SocialService {
  public:
    // Answers take about this long, as a network round trip would.
    static constexpr double kAnswerSeconds = 0.3;

    // `playerName` reads the stored player name each time it is asked (it may change in play);
    // `storedBest` the best the game keeps under a board's record key (0 when none).
    LocalSocialService(SocialConfig config, std::unique_ptr<SocialStore> store,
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

    // The harness's controls.
    void setSignInFails(bool on) { signInFails_ = on; }
    void setReportsFail(bool on) { reportsFail_ = on; }
    void signOut() { signedIn_ = false; }
    int signInRequests() const { return signInRequests_; }

    const SocialConfig& config() const { return config_; }
    SocialStore& store() { return *store_; }
    SocialOverlay& overlay() { return overlay_; }
    bool unlocked(const std::string& achievement) { return store_->progress(achievement) >= 100.0; }

    void tick(double realSeconds) { queue_.advance(realSeconds); }
    void deliver() { queue_.deliver(); }

  private:
    void answer(Done done, bool ok);
    SocialConfig config_;
    std::unique_ptr<SocialStore> store_;
    std::function<std::string()> playerName_;
    std::function<int32_t(const std::string& key)> storedBest_;
    ServiceQueue queue_;
    SocialOverlay overlay_;
    bool signedIn_ = false;
    bool signInFails_ = false;
    bool reportsFail_ = false;
    std::string lastBoard_;  // the board reported to last: the view opens on it
    int signInRequests_ = 0;
};

}  // namespace vox
