// The local social service.
#include "engine/services/LocalSocialService.h"

#include "engine/services/OverlayLayout.h"
#include "engine/store/ProgressStore.h"

#include <algorithm>
#include <cmath>

namespace vox {

// Plays a social service for one local player. Reports and queries touch the store at the moment
// of the call, and only their callbacks wait in the queue; sign-in differs, since signedIn_
// changes when the answer is delivered. Reporting and loading scores fail while signed out, but
// the two views open regardless. A successful score report also sets lastBoard_, which decides the
// page showLeaderboard() opens on.
LocalSocialService::LocalSocialService(SocialConfig config, std::unique_ptr<SocialStore> store,
                                       std::function<std::string()> playerName,
                                       std::function<int32_t(const std::string& key)> storedBest)
    : config_(std::move(config)),
      store_(std::move(store)),
      playerName_(std::move(playerName)),
      storedBest_(std::move(storedBest)) {
    // The other methods use store_ without a null check, so it must hold something from here on.
    if (!store_) store_ = std::make_unique<SocialStore>("");
}

std::string LocalSocialService::userName() const {
    // Signed out means an empty name, which showLeaderboard() relies on to choose its wording; a
    // signed-in player without a stored name gets kUnnamedPlayer.
    if (!signedIn_) return {};
    std::string name = playerName_ ? playerName_() : std::string();
    return name.empty() ? kUnnamedPlayer : name;
}

// The result is settled by the caller and captured here, so signing out during the wait does not
// change it.
void LocalSocialService::answer(Done done, bool ok) {
    queue_.post(kAnswerSeconds, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void LocalSocialService::signIn(Done done) {
    ++signInRequests_;
    if (signedIn_) return answer(std::move(done), true);
    // Decided at the call: switching setSignInFails() afterwards affects only later requests.
    bool ok = !signInFails_;
    queue_.post(kAnswerSeconds, [this, done = std::move(done), ok] {
        // Set before the callback runs, so the callback can report scores straight away.
        if (ok) signedIn_ = true;
        if (done) done(ok);
    });
}

void LocalSocialService::reportScore(int64_t score, const std::string& leaderboard, Done done) {
    const SocialEntry* board = config_.leaderboard(leaderboard);
    bool ok = signedIn_ && !reportsFail_ && board;
    // The score is kept under the name the player has now; a renamed player starts a new line.
    if (ok && board->total) ok = store_->addScore(leaderboard, userName(), score);
    else if (ok) ok = store_->recordScore(leaderboard, userName(), score);
    // Only a score that was kept moves the view to its board; a refused report leaves lastBoard_
    // alone.
    if (ok) lastBoard_ = leaderboard;
    answer(std::move(done), ok);
}

void LocalSocialService::reportProgress(const std::string& achievement, double progress,
                                        Done done) {
    // Non-finite progress is refused here because std::clamp would let a NaN through to the store.
    bool ok =
        signedIn_ && !reportsFail_ && config_.achievement(achievement) && std::isfinite(progress);
    // A progress of 130 is handed over as 100, the value unlocked() asks for, and -5 as 0.
    if (ok) ok = store_->recordProgress(achievement, std::clamp(progress, 0.0, 100.0));
    answer(std::move(done), ok);
}

void LocalSocialService::loadScores(const std::string& leaderboard, ScoresDone done) {
    bool ok = signedIn_ && config_.leaderboard(leaderboard);
    std::vector<LeaderboardEntry> entries;
    // Taken now and carried to the callback, so a score reported during the wait is not in this
    // answer. A failed query delivers an empty list.
    if (ok) entries = store_->scores(leaderboard);
    queue_.post(kAnswerSeconds, [done = std::move(done), ok, entries = std::move(entries)] {
        if (done) done(ok, entries);
    });
}

std::vector<SocialService::AchievementState> LocalSocialService::achievements() {
    std::vector<AchievementState> out;
    for (auto& a : config_.achievements) out.push_back({a.id, a.title, store_->progress(a.id)});
    return out;
}

void LocalSocialService::showAchievements() {
    std::vector<SocialOverlay::Row> rows;
    for (auto& a : config_.achievements) rows.push_back({a.title, unlocked(a.id)});
    overlay_.open(SocialOverlay::Kind::Achievements, config_.texts.achievements, std::move(rows));
}

void LocalSocialService::showLeaderboard(const std::string& leaderboard) {
    // One page per board; the view opens on the board the player played last, else on the one
    // asked for.
    std::vector<SocialOverlay::Page> pages;
    // An index into pages, not into the configured boards: skipped boards make the two differ.
    size_t first = 0;
    const SocialTexts& say = config_.texts;
    std::string me = userName();
    for (const SocialEntry& board : config_.leaderboards) {
        // Boards that share a title get one page, filled from the first of them.
        bool seen = std::any_of(pages.begin(), pages.end(),
                                [&](const SocialOverlay::Page& p) { return p.title == board.title; });
        if (seen) continue;
        SocialOverlay::Page page{board.title, {}};
        for (auto& e : store_->scores(board.id)) {
            if (page.rows.size() == OverlayLayout::kMaxRows) break;
            page.rows.push_back(
                {std::to_string(e.rank) + ". " + e.player + " — " + std::to_string(e.score),
                 signedIn_ && e.player == me});
        }
        // A best the records panel shows but this board never heard of (played signed out, or
        // before the board existed) is still the player's record: the page shows it.
        const int32_t own = board.record.empty() ? 0 : storedBest_(board.record);
        // Used only when the store gave no rows. A stored best of 420 becomes "1. name — 420",
        // marked as the player's own; 0 counts as no record.
        if (page.rows.empty() && own > 0)
            page.rows.push_back({"1. " + (me.empty() ? say.you : me) + " — " +
                                     std::to_string(own),
                                 true});
        if (page.rows.empty()) page.rows.push_back({say.noRecords, false});
        // The page is not pushed yet, so the size is the index it will get. With boards A and B
        // and a last report to B, first becomes 1.
        if (board.id == (lastBoard_.empty() ? leaderboard : lastBoard_)) first = pages.size();
        pages.push_back(std::move(page));
    }
    // Without configured boards the view still gets one page, so index 0 stays valid.
    if (pages.empty()) pages.push_back({say.records, {{say.noRecords, false}}});
    overlay_.openPages(SocialOverlay::Kind::Leaderboard, std::move(pages), first);
}

}  // namespace vox
