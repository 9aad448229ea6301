// Players' names, kept in memory for a short time so that a rank read (a player and the neighbours
// around them) costs no database query once their names are known. The rule is the top's rule
// (server/TopCache.h): a name is never older than the time-to-live, counted from the moment the
// query that read it started; a rename through this copy forgets that name at once (and a read
// that started before the rename keeps nothing), so this copy shows it at once and other copies
// within the time-to-live. At most `capacity` names are held: when full, the expired ones go, and
// if none has expired, all of them.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "protocol/Api.h"

namespace voxserver {

class NameCache {
  public:
    using Clock = std::chrono::steady_clock;

    // A time-to-live of zero keeps nothing.
    NameCache(std::chrono::milliseconds ttl, std::size_t capacity,
              std::function<Clock::time_point()> now = Clock::now);

    // What a read is about to ask the database for: fills in the fresh names it holds and gives
    // the ids still missing, with the moment the read starts (for `keep`).
    struct Miss {
        std::vector<std::int64_t> ids;
        Clock::time_point started{};
        std::uint64_t renames = 0;
    };
    Miss fill(std::vector<voxproto::LeaderboardEntry>& entries);
    // Keeps what the database answered for a miss, unless a rename came in since it started.
    void keep(const Miss& miss, const std::vector<std::pair<std::int64_t, std::string>>& names);
    // A rename through this copy.
    void forget(std::int64_t player);
    std::size_t size();

  private:
    struct Name {
        std::string text;
        Clock::time_point expires{};
    };
    std::chrono::milliseconds ttl_;
    std::size_t capacity_;
    std::function<Clock::time_point()> now_;
    std::mutex m_;
    std::unordered_map<std::int64_t, Name> names_;
    std::uint64_t renames_ = 0;  // bumped by every forget
};

}  // namespace voxserver
