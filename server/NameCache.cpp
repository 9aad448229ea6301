/*
 * Puts names held in memory into leaderboard entries and reports the ids it could not name. A
 * reader calls fill, queries those ids, then hands the same Miss to keep; the mutex is not held
 * during the query. Miss therefore carries the start time and the rename count across that gap.
 * Any forget in between, even for another player, makes keep drop the whole answer.
 */
#include "server/NameCache.h"

namespace voxserver {

NameCache::NameCache(std::chrono::milliseconds ttl, std::size_t capacity,
                     std::function<Clock::time_point()> now)
    : ttl_(ttl), capacity_(capacity), now_(std::move(now)) {}

NameCache::Miss NameCache::fill(std::vector<voxproto::LeaderboardEntry>& entries) {
    Miss miss;
    miss.started = now_();
    std::lock_guard<std::mutex> lock(m_);
    miss.renames = renames_;
    for (voxproto::LeaderboardEntry& e : entries) {
        auto it = names_.find(e.playerId);
        if (it != names_.end() && it->second.expires > miss.started)
            e.name = it->second.text;
        else
            miss.ids.push_back(e.playerId);
    }
    return miss;
}

void NameCache::keep(const Miss& miss,
                     const std::vector<std::pair<std::int64_t, std::string>>& names) {
    if (ttl_.count() <= 0) return;
    Clock::time_point expires = miss.started + ttl_;
    std::lock_guard<std::mutex> lock(m_);
    if (renames_ != miss.renames) return;  // the name read may be the one just replaced
    for (const auto& [id, text] : names) {
        // Refreshing a name already held adds no entry, so only a new id can trigger the eviction.
        if (names_.size() >= capacity_ && !names_.count(id)) {
            Clock::time_point now = now_();
            for (auto it = names_.begin(); it != names_.end();)
                it = it->second.expires <= now ? names_.erase(it) : std::next(it);
            if (names_.size() >= capacity_) names_.clear();
        }
        names_[id] = Name{text, expires};
    }
}

void NameCache::forget(std::int64_t player) {
    std::lock_guard<std::mutex> lock(m_);
    ++renames_;
    names_.erase(player);
}

std::size_t NameCache::size() {
    std::lock_guard<std::mutex> lock(m_);
    return names_.size();
}

}  // namespace voxserver
