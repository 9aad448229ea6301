// The service layer over PostgreSQL (the truth) and the rank index (the fast ranks). Every SQL
// statement of the server lives in PgServices.cpp, each one parameterised. A board period whose
// index is not ready is answered from PostgreSQL while a background thread rebuilds its index.
// Record submissions are committed in groups: each waits in a queue, a committer takes all that
// wait (up to a batch) and writes them in one statement, so one commit; each is answered only
// once its commit is done.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "server/Db.h"
#include "server/Metrics.h"
#include "server/RankIndex.h"
#include "server/RateLimit.h"
#include "server/Services.h"
#include "server/NameCache.h"
#include "server/TopCache.h"

namespace voxserver {

class PgServices : public Services {
  public:
    // `committers`: how many groups of submissions may be committing at once.
    PgServices(const ServerConfig& config, Pool& db, RankIndex& index, Metrics& metrics,
               TopCache& topCache, int committers = 2);
    ~PgServices() override;

    // Writes the configuration's default values that the database lacks (at start).
    bool seedConfig(std::string& error);

    Result<std::int64_t> signIn(const std::string& deviceId, const std::string& name) override;
    Result<voxproto::PlayerAnswer> rename(std::int64_t player, const std::string& name) override;
    Result<voxproto::RecordAnswer> submit(std::int64_t player, const BoardConfig& board,
                                          const std::string& period, std::int64_t score,
                                          const std::string& submissionId) override;
    Result<voxproto::LeaderboardPage> top(const BoardConfig& board, const std::string& period,
                                          int limit, const std::optional<Cursor>& after,
                                          std::optional<Cursor>& nextCursor) override;
    Result<voxproto::AroundMe> around(std::int64_t player, const BoardConfig& board,
                                      const std::string& period, int k) override;
    Result<voxproto::Achievement> progress(std::int64_t player, const std::string& id,
                                           double progress) override;
    Result<voxproto::AchievementList> achievements(std::int64_t player) override;
    Result<voxproto::RemoteConfig> config(std::string& etag) override;
    bool healthy() override;
    int rateLimit(std::int64_t player) override;

  private:
    const ServerConfig& config_;
    Pool& db_;
    RankIndex& index_;
    Metrics& metrics_;
    TopCache& topCache_;
    // The names shown around a player's rank, under the top's rule (server/NameCache.h).
    NameCache names_;

    // Rebuilds of the index, one board period at a time, on a thread of their own.
    std::mutex m_;
    std::condition_variable cv_;
    // Board periods waiting for a rebuild, with the time it may start: at most one try a second
    // for each (another copy may hold the lock meanwhile), never dropped.
    std::map<std::pair<std::string, std::string>, std::chrono::steady_clock::time_point> pending_;
    std::map<std::pair<std::string, std::string>, std::chrono::steady_clock::time_point> lastTry_;
    bool stop_ = false;
    std::thread worker_;
    void requestRebuild(const std::string& board, const std::string& period);
    void rebuildLoop();
    bool rebuild(const std::string& board, const std::string& period);

    // The group commit.
    struct PendingWrite;
    static constexpr std::size_t kMaxBatch = 256;
    std::mutex writeM_;
    std::condition_variable writeWaiting_;
    std::deque<PendingWrite*> writes_;
    bool stopWrites_ = false;
    std::vector<std::thread> committers_;
    void commitLoop();
    void commit(std::vector<PendingWrite*>& batch);
    // One statement for submissions of one board kind; false (with `e`) when it failed.
    bool writeGroup(Connection& c, BoardKind kind, const std::vector<PendingWrite*>& group,
                    DbError& e);

    RateLimit rateLimit_;

    template <typename T>
    Result<T> dbFailure(const DbError& e);
    std::optional<std::int64_t> rankFromDb(Connection& c, const std::string& board,
                                           const std::string& period, std::int64_t score,
                                           std::int64_t seq, DbError& e);
    // `n` rows of the board from the database, after `after` or from the top.
    Result<TopRows> topFromDb(const BoardConfig& board, const std::string& period, int n,
                              const std::optional<Cursor>& after);
    bool names(Lease& c, std::vector<voxproto::LeaderboardEntry>& entries, DbError& e);
};

}  // namespace voxserver
