// The social service over the game's server.
#include "engine/services/ServerSocialService.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/services/ServerLink.h"
#include "engine/store/ProgressStore.h"
#include "protocol/Json.h"

namespace vox {

namespace {

// The prefix keeps boards apart from the other entries of the same cache, such as "token" and
// "config".
std::string cacheKey(const std::string& board) {
    return "board:" + board;
}

std::vector<LeaderboardEntry> entriesOf(const std::vector<voxproto::LeaderboardEntry>& in) {
    std::vector<LeaderboardEntry> out;
    // The server's 64-bit rank is clamped into 0 to INT32_MAX before it becomes an int, so a huge
    // one cannot wrap to a negative.
    for (auto& e : in) out.push_back({int(std::clamp<int64_t>(e.rank, 0, INT32_MAX)), e.name, e.score});
    return out;
}

}  // namespace

ServerSocialService::ServerSocialService(ServerLink& link, SocialConfig config,
                                         std::unique_ptr<SocialStore> store,
                                         std::function<std::string()> playerName,
                                         std::function<int32_t(const std::string& key)> storedBest)
    : link_(link),
      config_(std::move(config)),
      store_(std::move(store)),
      playerName_(std::move(playerName)),
      storedBest_(std::move(storedBest)) {
    // With a store in place whatever was passed, the other methods use store_ without a null test.
    if (!store_) store_ = std::make_unique<SocialStore>("");
}

std::string ServerSocialService::userName() const {
    // Signed out gives an empty name; signed in without a name gives the placeholder.
    if (!signedIn_) return {};
    std::string name = playerName_ ? playerName_() : std::string();
    return name.empty() ? kUnnamedPlayer : name;
}

void ServerSocialService::answer(Done done, bool ok) {
    // Outcomes known at once still go through the queue, so callers get them by way of a callback
    // as they do for the server's.
    queue_.post(0, [done = std::move(done), ok] {
        if (done) done(ok);
    });
}

void ServerSocialService::signIn(Done done) {
    // Offline first: the device is the account, so the player is in at once; the server hears of
    // it with the first call, and reports wait in the outbox until then.
    signedIn_ = true;
    answer(std::move(done), true);
}

void ServerSocialService::reportScore(int64_t score, const std::string& leaderboard, Done done) {
    const SocialEntry* board = config_.leaderboard(leaderboard);
    // An unknown board is refused before anything is stored or queued.
    if (!board) {
        log::warning("online: no leaderboard \"" + leaderboard + "\" in content/settings.json");
        return answer(std::move(done), false);
    }
    std::string me = signedIn_ ? userName() : kUnnamedPlayer;
    // The device's store is written before the server is asked, so the result can be shown without
    // a connection. A total board adds the score to what is there; the others record it as a
    // result of its own.
    if (board->total)
        store_->addScore(leaderboard, me, score);
    else
        store_->recordScore(leaderboard, me, score);
    OutboxItem item;
    item.kind = board->total ? OutboxItem::Kind::Total : OutboxItem::Kind::Score;
    // Remembered for showLeaderboard(), which opens on this board.
    lastBoard_ = leaderboard;
    item.target = leaderboard;
    item.score = score;
    // `done` hears the first attempt. False may thus mean the report is still waiting in the
    // outbox, not that it is lost.
    link_.report(std::move(item), std::move(done));
}

void ServerSocialService::reportProgress(const std::string& achievement, double progress,
                                         Done done) {
    // Tested before the clamp, which would let a NaN through unchanged.
    if (!config_.achievement(achievement) || !std::isfinite(progress))
        return answer(std::move(done), false);
    // Both the store and the server get a percentage: 120 becomes 100 and -5 becomes 0.
    progress = std::clamp(progress, 0.0, 100.0);
    store_->recordProgress(achievement, progress);
    OutboxItem item;
    item.kind = OutboxItem::Kind::Progress;
    item.target = achievement;
    item.progress = progress;
    link_.report(std::move(item), std::move(done));
}

void ServerSocialService::loadScores(const std::string& leaderboard, ScoresDone done) {
    // The flag passed on is v.fresh: false can still come with rows, those kept from the last
    // successful read.
    loadBoard(leaderboard, [done = std::move(done)](const BoardView& v) {
        if (done) done(v.fresh, v.top);
    });
}

void ServerSocialService::loadBoard(const std::string& board,
                                    std::function<void(const BoardView&)> done) {
    // Shared by the callbacks of two requests in a row, so it lives until the last of them has
    // run.
    auto view = std::make_shared<BoardView>();
    view->board = board;
    // The device keeps only its own player's lines (one for each name the player has had).
    for (auto& e : store_->scores(board)) view->localBest = std::max(view->localBest, e.score);
    // A board the settings do not know is not asked for; the view then holds the local best at
    // most.
    if (!config_.leaderboard(board)) {
        queue_.post(0, [view, done] { done(*view); });
        return;
    }
    // What was read last time, in case the server cannot be reached now.
    auto fromCache = [this, view] {
        auto j = voxproto::parseBody(link_.outbox().cached(cacheKey(view->board)));
        voxproto::LeaderboardPage page;
        voxproto::AroundMe around;
        std::string why;
        if (j.is_object() && j.contains("top") && voxproto::fromJson(j["top"], page, why))
            view->top = entriesOf(page.entries);
        // Read apart from the top, as the entry has no "around" when that request failed at the
        // time. The view then shows the top alone.
        if (j.is_object() && j.contains("around") && voxproto::fromJson(j["around"], around, why)) {
            view->around = entriesOf(around.entries);
            // 0 stands for "no rank", and rowsFor() marks no row for it.
            view->myRank = around.me ? int(around.me->rank) : 0;
        }
    };
    std::string top = voxproto::boardPath(board) + "?" + std::string(voxproto::kLimitParam) + "=" +
                      std::to_string(kTopRows);
    link_.call("GET", top, "", [this, view, done, fromCache, board](const HttpResponse& r) {
        voxproto::LeaderboardPage page;
        std::string why;
        // An answer that cannot be read is handled like none: the view stays not fresh and shows
        // the kept rows.
        if (!r.ok() || !voxproto::parseInto(r.body, page, why)) {
            fromCache();
            return done(*view);
        }
        view->top = entriesOf(page.entries);
        std::string around = voxproto::aroundMePath(board) + "?" +
                             std::string(voxproto::kAroundParam) + "=" + std::to_string(kNeighbours);
        // The neighbours are asked for once the top is in. If this second request fails, the view
        // still counts as fresh, with no rank and no neighbours.
        link_.call("GET", around, "", [this, view, done, page](const HttpResponse& r2) {
            voxproto::AroundMe me;
            std::string why2;
            // Built anew from this top, so neighbours kept from an earlier read are dropped and
            // not paired with a newer board.
            nlohmann::json kept = {{"top", voxproto::toJson(page)}};
            if (r2.ok() && voxproto::parseInto(r2.body, me, why2)) {
                view->around = entriesOf(me.entries);
                view->myRank = me.me ? int(me.me->rank) : 0;
                kept["around"] = voxproto::toJson(me);
            }
            view->fresh = true;
            link_.outbox().cache(cacheKey(view->board), kept.dump());
            done(*view);
        });
    });
}

// The flag in a row marks it as the player's own. The order is the offline notice, the top, the
// neighbours, then the local best or a line saying there are no records.
std::vector<SocialOverlay::Row> ServerSocialService::rowsFor(const BoardView& v) const {
    const SocialTexts& say = config_.texts;
    std::vector<SocialOverlay::Row> rows;
    auto line = [](const LeaderboardEntry& e) {
        return std::to_string(e.rank) + ". " + e.player + " — " + std::to_string(e.score);
    };
    if (!v.fresh) rows.push_back({say.offline, false});
    // Rows are matched by rank, not by name; the test for a rank above 0 keeps a player without
    // one from matching an entry of rank 0.
    for (auto& e : v.top) rows.push_back({line(e), v.myRank > 0 && e.rank == v.myRank});
    // The player's neighbours when the player is below the top.
    bool inTop = std::any_of(v.top.begin(), v.top.end(),
                             [&](const LeaderboardEntry& e) { return e.rank == v.myRank; });
    if (v.myRank > 0 && !inTop) {
        rows.push_back({"…", false});
        // Neighbours already listed in the top are skipped: with 10 top rows, a player at 12 and
        // neighbours from 9 to 15, the rows after the dots are 11 to 15.
        for (auto& e : v.around)
            if (e.rank > int(v.top.size())) rows.push_back({line(e), e.rank == v.myRank});
    }
    // Kept rows may be older than the player's latest result, so the device's own best is added to
    // them.
    if (!v.fresh && v.localBest >= 0)
        rows.push_back({say.yourBestLine(v.localBest), true});
    // True when there is nothing to show: a fresh board without entries, or the offline notice
    // standing alone.
    if (rows.empty() || (rows.size() == 1 && !v.fresh)) {
        // A best the records panel shows is never denied, even when the board has not heard of it.
        const SocialEntry* b = config_.leaderboard(v.board);
        // The stored best is looked up only for a board that names a record; others count as 0 and
        // get the "no records" text.
        const int32_t own = b && !b->record.empty() ? storedBest_(b->record) : 0;
        if (own > 0)
            rows.push_back({say.yourBestLine(own), true});
        else
            rows.push_back({say.noRecords, false});
    }
    return rows;
}

std::vector<SocialService::AchievementState> ServerSocialService::achievements() {
    std::vector<AchievementState> out;
    // Progress comes from the device's store, so no request is made and the list works offline.
    for (auto& a : config_.achievements) out.push_back({a.id, a.title, store_->progress(a.id)});
    return out;
}

void ServerSocialService::showAchievements() {
    std::vector<SocialOverlay::Row> rows;
    for (auto& a : config_.achievements) rows.push_back({a.title, store_->progress(a.id) >= 100.0});
    overlay_.open(SocialOverlay::Kind::Achievements, config_.texts.achievements, std::move(rows));
}

void ServerSocialService::showLeaderboard(const std::string& leaderboard) {
    // One page per board, each filled in when its answer comes; the view opens on the board the
    // player reported to last, else on the one asked for.
    std::vector<SocialOverlay::Page> pages;
    // Stays 0, the first page, when no board matches the wanted id.
    size_t first = 0;
    for (const SocialEntry& board : config_.leaderboards) {
        if (board.id == (lastBoard_.empty() ? leaderboard : lastBoard_)) first = pages.size();
        pages.push_back({board.title, {{config_.texts.loading, false}}});
    }
    // The pages open with the loading text before the requests start, so that setPage() has a page
    // to fill.
    overlay_.openPages(SocialOverlay::Kind::Leaderboard, std::move(pages), first);
    // Each opening gets its own number; answers meant for an earlier one no longer match and are
    // ignored.
    uint64_t serial = ++viewSerial_;
    // Walks the same list in the same order as the loop above, so i is also the index of the
    // board's page.
    for (size_t i = 0; i < config_.leaderboards.size(); ++i) {
        std::string title = config_.leaderboards[i].title;
        loadBoard(config_.leaderboards[i].id, [this, serial, i, title](const BoardView& v) {
            // The player may have closed the view, or opened it again, meanwhile.
            if (serial != viewSerial_ || !overlay_.visible()) return;
            overlay_.setPage(i, {title, rowsFor(v)});
        });
    }
}

}  // namespace vox
