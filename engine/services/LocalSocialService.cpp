// The local social service.
#include "engine/services/LocalSocialService.h"

#include "engine/services/OverlayLayout.h"

#include <algorithm>
#include <cmath>

namespace vox {

// Reports write to the store at once and only their answer waits in the queue, while a sign-in
// takes effect when its answer is delivered. Reports and score queries need a signed-in player and
// an id known to the config; otherwise they answer false through the same queue. The two views
// skip the queue: they read the store directly and fill the overlay with finished rows.
LocalSocialService::LocalSocialService(SocialConfig config, std::unique_ptr<SocialStore> store,
                                       std::function<std::string()> playerName)
    : config_(std::move(config)), store_(std::move(store)), playerName_(std::move(playerName)) {
    // With a store put in place of a null one, the other methods can use store_ unchecked.
    if (!store_) store_ = std::make_unique<SocialStore>("");
}

std::string LocalSocialService::userName() const {
    if (!signedIn_) return {};
    std::string name = playerName_ ? playerName_() : std::string();
    return name.empty() ? kUnnamedPlayer : name;
}

void LocalSocialService::answer(Done done, bool ok) {
    queue_.post(kAnswerSeconds, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalSocialService::signIn(Done done) {
    ++signInRequests_;
    // A player already signed in gets true even while sign-in is set to fail.
    if (signedIn_) return answer(std::move(done), true);
    // The outcome is fixed when asked; changing the failure switch during the wait does not alter
    // it.
    bool ok = !signInFails_;
    queue_.post(kAnswerSeconds, [this, done = std::move(done), ok] {
        // Set before the callback runs, so the callback already sees the player as signed in.
        if (ok) signedIn_ = true;
        if (done) done(ok);
    });
}

void LocalSocialService::reportScore(int64_t score, const std::string& leaderboard, Done done) {
    bool ok = signedIn_ && !reportsFail_ && config_.leaderboard(leaderboard);
    // The score is kept under the name the player has now; a renamed player starts a new line.
    if (ok) ok = store_->recordScore(leaderboard, userName(), score);
    answer(std::move(done), ok);
}

void LocalSocialService::reportProgress(const std::string& achievement, double progress,
                                        Done done) {
    bool ok =
        signedIn_ && !reportsFail_ && config_.achievement(achievement) && std::isfinite(progress);
    // Progress of 150 is kept as 100 and -5 as 0. Values that are not finite were refused above,
    // since clamp would let a NaN through.
    if (ok) ok = store_->recordProgress(achievement, std::clamp(progress, 0.0, 100.0));
    answer(std::move(done), ok);
}

void LocalSocialService::loadScores(const std::string& leaderboard, ScoresDone done) {
    bool ok = signedIn_ && config_.leaderboard(leaderboard);
    std::vector<LeaderboardEntry> entries;
    // The entries are copied now, so a score reported during the wait is not in this answer.
    if (ok) entries = store_->scores(leaderboard);
    queue_.post(kAnswerSeconds, [done = std::move(done), ok, entries = std::move(entries)] {
        if (done) done(ok, entries);
    });
}

void LocalSocialService::showAchievements() {
    std::vector<SocialOverlay::Row> rows;
    for (auto& a : config_.achievements) rows.push_back({a.title, unlocked(a.id)});
    overlay_.open(SocialOverlay::Kind::Achievements, "Достижения", std::move(rows));
}

void LocalSocialService::showLeaderboard(const std::string& leaderboard) {
    const SocialEntry* board = config_.leaderboard(leaderboard);
    std::vector<SocialOverlay::Row> rows;
    std::string me = userName();
    for (auto& e : store_->scores(leaderboard)) {
        // The panel has room for kMaxRows lines, so lower places are left out.
        if (rows.size() == OverlayLayout::kMaxRows) break;
        rows.push_back({std::to_string(e.rank) + ". " + e.player + " — " + std::to_string(e.score),
                        signedIn_ && e.player == me});
    }
    if (rows.empty()) rows.push_back({"Пока нет рекордов", false});
    overlay_.open(SocialOverlay::Kind::Leaderboard, board ? board->title : "Рекорды",
                  std::move(rows));
}

}  // namespace vox
