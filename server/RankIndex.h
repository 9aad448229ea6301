// The rank index: each board period's ranking as a Redis sorted set, so a rank costs O(log n).
// PostgreSQL stays the truth. Each member is "<inverted seq>:<player>" with the score as its
// score, so equal scores order by who reached theirs first; a hash maps each player to their
// member. Updates go through a script that keeps only the newest improvement, so copies of the
// server racing each other, and a rebuild racing live writes, all end in the same index.
//
// A board period is answered from here only while its "ready" mark exists. The mark is set when a
// rebuild from PostgreSQL has finished; it vanishes when Redis is flushed or restarted empty, and
// this side deletes it itself after a write it could not deliver, so a stale index is never read.
// Keys carry a hash tag per board period, so the scripts also run on a Redis Cluster.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct redisContext;

namespace voxserver {

struct IndexedEntry {
    std::int64_t playerId = 0;
    std::int64_t score = 0;
};

struct IndexedRecord {
    std::int64_t playerId = 0;
    std::int64_t score = 0;
    std::int64_t seq = 0;
};

enum class IndexState { Ready, NotReady, Down };

class RankIndex {
  public:
    RankIndex(std::string host, int port, std::string prefix, int poolSize);
    ~RankIndex();

    // Puts a record's newest state; gives the player's 0-based rank when the board period is ready.
    IndexState put(const std::string& board, const std::string& period, const IndexedRecord& r,
                   std::int64_t& rank);
    // Many puts in one round trip (a group commit's records), each with its own board period;
    // `states` and `ranks` get one element per put.
    struct Put {
        std::string board;
        std::string period;
        IndexedRecord record;
    };
    void putEach(const std::vector<Put>& puts, std::vector<IndexState>& states,
                 std::vector<std::int64_t>& ranks);
    // The player's 0-based rank (-1 without a record) and up to `k` neighbours each side. Reads
    // asked at once share a round trip: while the connections sending them are busy, the ones
    // that arrive wait and go together in the next (each still one script, so one snapshot).
    IndexState around(const std::string& board, const std::string& period, std::int64_t player,
                      int k, std::int64_t& rank, std::int64_t& firstRank,
                      std::vector<IndexedEntry>& entries);
    // Takes the player's record out of the ranking (an operator removed it); false when Redis
    // failed, and the board period is then marked stale so that it is rebuilt from PostgreSQL.
    bool remove(const std::string& board, const std::string& period, std::int64_t player);
    // Many records at once (a rebuild's batch); false when Redis failed.
    bool putMany(const std::string& board, const std::string& period,
                 const std::vector<IndexedRecord>& batch);
    // A rebuild's start and end: the lock (one rebuilder among the copies) and the ready mark.
    bool tryLock(const std::string& board, const std::string& period, const std::string& owner);
    bool markReady(const std::string& board, const std::string& period, const std::string& owner);
    // Adds to shared counters that expire after `ttlSeconds` (the per-player rate limit rides on
    // the same connections), all in one round trip; `totals` gets each one's count after it.
    // False when Redis is away.
    bool addHits(const std::vector<std::pair<std::string, std::int64_t>>& counters, int ttlSeconds,
                 std::vector<std::int64_t>& totals);
    // Whether the board period's ready mark is there; nothing when Redis does not answer.
    std::optional<bool> isReady(const std::string& board, const std::string& period);
    // Whether Redis answers at all (for /v1/health and the metrics).
    bool reachable();
    // How many commands failed since start.
    std::uint64_t errors() const { return errors_.load(); }

  private:
    struct Conn;
    std::string host_;
    int port_;
    std::string prefix_;
    int poolSize_;
    std::mutex m_;
    std::vector<std::unique_ptr<Conn>> idle_;
    int open_ = 0;
    std::chrono::steady_clock::time_point downUntil_{};
    std::atomic<std::uint64_t> errors_{0};
    // Board periods whose write was lost while Redis was away: their mark is deleted as soon as
    // Redis answers again.
    std::set<std::pair<std::string, std::string>> lost_;
    // Rank reads waiting for a round trip, and how many round trips are under way.
    struct AroundAsk;
    std::mutex aroundM_;
    std::vector<AroundAsk*> arounds_;
    int aroundSenders_ = 0;
    void sendArounds(const std::vector<AroundAsk*>& batch);

    std::unique_ptr<Conn> take();
    void give(std::unique_ptr<Conn> c, bool ok);
    void lost(const std::string& board, const std::string& period);
    void forgetLost(Conn& c);
    std::string key(const std::string& board, const std::string& period, const char* what) const;
};

// The member of a record in the sorted set.
std::string indexMember(std::int64_t playerId, std::int64_t seq);

}  // namespace voxserver
