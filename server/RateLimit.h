// The per-player limit on calls, shared by every copy of the server through Redis, without a
// Redis round trip per call: each copy counts its own calls at once, and every `flush` adds them
// to the shared counters (one pipelined round trip for every player that called) and reads back
// the totals, which hold the other copies' calls too. A call is refused when the total last read
// plus this copy's calls since then is over the limit. Within one copy the count is exact; calls
// through other copies show here within one flush. While Redis is away, each copy counts alone.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>
#include <unordered_map>

#include "server/RankIndex.h"

namespace voxserver {

class RateLimit {
  public:
    RateLimit(RankIndex& index, int perMinute,
              std::chrono::milliseconds flush = std::chrono::milliseconds(100));
    ~RateLimit();
    // Counts one call of the player at `unixSeconds`; the seconds to wait when it is one too
    // many in this minute, 0 when allowed.
    int hit(std::int64_t player, std::int64_t unixSeconds);

  private:
    struct Count {
        std::int64_t shared = 0;  // the total last read (or counted here while Redis was away)
        std::int64_t pending = 0;  // calls here not yet added to the shared counter
    };
    RankIndex& index_;
    int perMinute_;
    std::chrono::milliseconds flush_;
    std::mutex m_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::int64_t window_ = 0;
    std::unordered_map<std::int64_t, Count> counts_;
    std::thread flusher_;
    void flushLoop();
};

}  // namespace voxserver
