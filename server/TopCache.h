// The first rows of each board period, kept in memory for a short time so that the most read page
// of the game (the top ten) costs no database query. The rule: an answer is never older than the
// time-to-live, counted from the moment its query started; a write through this copy that can
// change the cached rows (its rank falls among them), a rename and an operator's removal drop the
// rows at once, so this copy answers them at once. Other copies see them within the time-to-live.
//
// When the rows are missing or expired, one request fills them; the others asking meanwhile wait
// for that fill and share its answer (or its failure), so an expiry costs one query, not one per
// request in flight. A request that comes after an invalidation never joins a fill that started
// before it: it starts its own.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "protocol/Api.h"
#include "server/Services.h"

namespace voxserver {

struct TopRow {
    voxproto::LeaderboardEntry entry;
    std::int64_t seq = 0;  // the order among equal scores (a page cursor carries it)
};

// The best rows of a board period, best first; fewer than asked when the board has no more.
struct TopRows {
    std::vector<TopRow> rows;
};

class TopCache {
  public:
    using Clock = std::chrono::steady_clock;
    using Fill = std::function<Result<TopRows>()>;

    // `rows`: how many rows a fill asks for (the longest page, plus one to tell whether a next
    // page exists). A time-to-live of zero keeps nothing: every call fills.
    TopCache(std::chrono::milliseconds ttl, int rows,
             std::function<Clock::time_point()> now = Clock::now);

    // The rows of a board period, from memory while fresh, else from `fill`.
    Result<std::shared_ptr<const TopRows>> get(const std::string& board, const std::string& period,
                                               const Fill& fill);
    // Forgets a board period's rows (a fill running now is not kept either).
    void invalidate(const std::string& board, const std::string& period);
    void invalidateAll();
    int rows() const { return rows_; }
    bool enabled() const { return ttl_.count() > 0; }
    std::chrono::milliseconds ttl() const { return ttl_; }

  private:
    // One fill in flight; those who wait for it take its outcome.
    struct Attempt {
        std::uint64_t generation = 0;  // of the slot when the fill started
        bool done = false;
        Result<std::shared_ptr<const TopRows>> outcome;
    };
    struct Slot {
        std::shared_ptr<const TopRows> rows;
        Clock::time_point expires{};
        std::uint64_t generation = 0;     // bumped by every invalidation
        std::uint64_t rowsGeneration = 0;  // the generation the rows were filled in
        std::shared_ptr<Attempt> filling;
    };
    std::chrono::milliseconds ttl_;
    int rows_;
    std::function<Clock::time_point()> now_;
    std::mutex m_;
    std::condition_variable filled_;
    std::map<std::pair<std::string, std::string>, Slot> slots_;
    // Generations come from one counter, so a slot made again after pruning never reuses one.
    std::uint64_t generations_ = 0;
    Slot& slot(const std::string& board, const std::string& period);
    void forgetExpired(Clock::time_point now);
};

}  // namespace voxserver
