// Where the local social service keeps what was reported: scores and achievement progress, in
// tables of their own inside the progress database. Reads are answered from a copy in memory;
// each report is written at once. When the database cannot be opened or written, the value
// stays in memory for this run and the write says so.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/services/LeaderboardEntry.h"

struct sqlite3;

namespace vox {

class SocialStore {
  public:
    // `path` of the database file; empty keeps everything in memory only.
    explicit SocialStore(std::string path);
    ~SocialStore();
    SocialStore(const SocialStore&) = delete;
    SocialStore& operator=(const SocialStore&) = delete;

    // Keeps the player's best score on the leaderboard; false when it could not be written.
    bool recordScore(const std::string& leaderboard, const std::string& player, int64_t score);
    // Adds `score` to the player's line of a board that adds up (goals scored).
    bool addScore(const std::string& leaderboard, const std::string& player, int64_t score);
    // Entries of a leaderboard, best first (ties by name).
    std::vector<LeaderboardEntry> scores(const std::string& leaderboard);
    // Keeps the highest progress reported for the achievement; false when not written.
    bool recordProgress(const std::string& achievement, double progress);
    double progress(const std::string& achievement);

    const std::string& path() const { return path_; }
    // Opens the database and reads what it keeps, if no call has yet (every call does first).
    // Done ahead, at the start, the first report in play (a run's best score) costs its frame
    // no opening of the database, nor the making of its tables.
    void open();

  private:
    bool exec(const char* sql);
    std::string path_;
    sqlite3* db_ = nullptr;
    bool opened_ = false;
    std::map<std::pair<std::string, std::string>, int64_t> scores_;
    std::map<std::string, double> progress_;
};

}  // namespace vox
