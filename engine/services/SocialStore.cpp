// The social tables in the progress database.
#include "engine/services/SocialStore.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdint>

#include "engine/core/Log.h"
#include "engine/services/ServiceDatabase.h"
#include "engine/services/SqlStatement.h"

namespace vox {

namespace {

using Statement = SqlStatement;

// Keeps scores and achievement progress in two maps that mirror two SQLite tables. Reports and
// reads first call open(), which loads the tables into the maps once; reads then use the maps
// alone, while a report changes its map first and its row second. Without a database the maps
// carry on alone, and a report that changes them returns true only when no path was given.
std::string columnText(sqlite3_stmt* s, int i) {
    const unsigned char* t = sqlite3_column_text(s, i);
    // The byte count is asked for after the text, so it measures the UTF-8 form just fetched. A
    // NULL column becomes an empty string.
    return t ? std::string(reinterpret_cast<const char*>(t), size_t(sqlite3_column_bytes(s, i)))
             : std::string();
}

}  // namespace

SocialStore::SocialStore(std::string path) : path_(std::move(path)) {}

SocialStore::~SocialStore() {
    if (db_) sqlite3_close(db_);
}

bool SocialStore::exec(const char* sql) {
    return db_ && sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

void SocialStore::open() {
    if (opened_) return;
    // Set before anything can fail, so a database that would not open is neither tried again nor
    // warned about on every later call.
    opened_ = true;
    if (path_.empty()) return;
    db_ =
        openServiceDatabase(path_, "social", "scores and achievements are kept for this run only");
    if (!db_) return;
    bool made = exec(
        "CREATE TABLE IF NOT EXISTS social_scores (leaderboard TEXT NOT NULL, player TEXT NOT "
        "NULL, "
        "score INTEGER NOT NULL, PRIMARY KEY (leaderboard, player))");
    // When the first table fails the second is not tried, so the error text in the warning is
    // still that of the first failure.
    made = made && exec(
                       "CREATE TABLE IF NOT EXISTS social_achievements (achievement TEXT PRIMARY "
                       "KEY NOT NULL, "
                       "progress REAL NOT NULL)");
    if (!made) {
        log::warning("social: cannot prepare its tables in " + path_ + " (" + sqlite3_errmsg(db_) +
                     "); scores and achievements are kept for this run only");
        // The warning above needs the open handle for its error text, so closing comes after it.
        // The null then keeps later statements empty and stops the destructor closing the handle
        // twice.
        sqlite3_close(db_);
        db_ = nullptr;
        return;
    }
    Statement s(db_, "SELECT leaderboard, player, score FROM social_scores");
    while (s && s.step() == SQLITE_ROW)
        scores_[{columnText(s.get(), 0), columnText(s.get(), 1)}] =
            sqlite3_column_int64(s.get(), 2);
    Statement a(db_, "SELECT achievement, progress FROM social_achievements");
    while (a && a.step() == SQLITE_ROW)
        progress_[columnText(a.get(), 0)] = sqlite3_column_double(a.get(), 1);
}

bool SocialStore::recordScore(const std::string& leaderboard, const std::string& player,
                              int64_t score) {
    open();
    auto key = std::make_pair(leaderboard, player);
    auto it = scores_.find(key);
    if (it != scores_.end() && it->second >= score) return true;  // the best one is kept already
    scores_[key] = score;
    // The max guards the row when the file holds more than the map: a row of 70 stays 70 after a
    // report of 60.
    Statement s(
        db_,
        "INSERT INTO social_scores (leaderboard, player, score) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (leaderboard, player) DO UPDATE SET score = max(score, excluded.score)");
    // No statement counts as success for a memory-only store, but as a failed write when a path
    // was given.
    if (!s) return path_.empty();
    s.bind(1, leaderboard), s.bind(2, player), s.bind(3, score);
    return s.step() == SQLITE_DONE;
}

bool SocialStore::addScore(const std::string& leaderboard, const std::string& player,
                           int64_t score) {
    open();
    // A player new to the board starts at 0 here, so the first report becomes the sum.
    int64_t& kept = scores_[std::make_pair(leaderboard, player)];
    // Saturating: a counter never wraps round.
    kept = score > 0 && kept > INT64_MAX - score ? INT64_MAX : kept + score;
    // The row is set to the map's sum, not added to in SQL. It thus gets the saturated value, and
    // a sum whose earlier write failed is caught up by the next write that succeeds.
    Statement s(db_,
                "INSERT INTO social_scores (leaderboard, player, score) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (leaderboard, player) DO UPDATE SET score = ?3");
    if (!s) return path_.empty();
    s.bind(1, leaderboard), s.bind(2, player), s.bind(3, kept);
    return s.step() == SQLITE_DONE;
}

std::vector<LeaderboardEntry> SocialStore::scores(const std::string& leaderboard) {
    open();
    std::vector<LeaderboardEntry> out;
    for (auto& [key, score] : scores_)
        if (key.first == leaderboard) out.push_back({0, key.second, score});
    // The map is ordered by board and then player, so the stable sort leaves equal scores in name
    // order.
    std::stable_sort(
        out.begin(), out.end(),
        [](const LeaderboardEntry& a, const LeaderboardEntry& b) { return a.score > b.score; });
    // Ties get ranks of their own: 90, 70, 70 become 1, 2, 3.
    for (size_t i = 0; i < out.size(); ++i) out[i].rank = int(i) + 1;
    return out;
}

bool SocialStore::recordProgress(const std::string& achievement, double progress) {
    open();
    auto it = progress_.find(achievement);
    // Progress only rises: after 60, a report of 40 returns true and changes neither the map nor
    // the row.
    if (it != progress_.end() && it->second >= progress) return true;
    progress_[achievement] = progress;
    Statement s(
        db_,
        "INSERT INTO social_achievements (achievement, progress) VALUES (?1, ?2) "
        "ON CONFLICT (achievement) DO UPDATE SET progress = max(progress, excluded.progress)");
    if (!s) return path_.empty();
    s.bind(1, achievement), s.bind(2, progress);
    return s.step() == SQLITE_DONE;
}

double SocialStore::progress(const std::string& achievement) {
    open();
    // Uses find because operator[] would add an entry for an achievement that was only asked
    // about.
    auto it = progress_.find(achievement);
    return it == progress_.end() ? 0.0 : it->second;
}

}  // namespace vox
