// The shared rate limit.
#include "server/RateLimit.h"

#include <string>
#include <vector>

namespace voxserver {

RateLimit::RateLimit(RankIndex& index, int perMinute, std::chrono::milliseconds flush)
    : index_(index), perMinute_(perMinute), flush_(flush) {
    // Started in the body, when all members are constructed, since flushLoop uses the mutex, the
    // condition variable and the counts at once.
    flusher_ = std::thread([this] { flushLoop(); });
}

RateLimit::~RateLimit() {
    {
        std::lock_guard lock(m_);
        stop_ = true;
    }
    wake_.notify_all();
    // The join must come before the members are destroyed. Calls not yet flushed are dropped.
    flusher_.join();
}

int RateLimit::hit(std::int64_t player, std::int64_t unixSeconds) {
    std::int64_t window = unixSeconds / 60;
    std::lock_guard lock(m_);
    if (window != window_) {
        // A new minute: the old one's counts no longer matter, flushed or not.
        counts_.clear();
        window_ = window;
    }
    Count& c = counts_[player];
    ++c.pending;
    // Refused calls are counted too.
    if (c.shared + c.pending <= perMinute_) return 0;
    // The seconds left in the minute: at 125 the window is 2 and the wait is 60 - 5 = 55.
    return static_cast<int>(60 - unixSeconds % 60);
}

void RateLimit::flushLoop() {
    std::vector<std::pair<std::string, std::int64_t>> deltas;
    std::vector<std::int64_t> players, totals;
    std::unique_lock lock(m_);
    while (!stop_) {
        wake_.wait_for(lock, flush_);
        if (stop_) return;
        deltas.clear();
        players.clear();
        std::int64_t window = window_;
        for (auto& [player, c] : counts_) {
            if (c.pending == 0) continue;
            deltas.emplace_back(std::to_string(player) + ":" + std::to_string(window), c.pending);
            players.push_back(player);
            // Counted as shared from now on, whether Redis takes it or not.
            c.shared += c.pending;
            c.pending = 0;
        }
        if (deltas.empty()) continue;
        lock.unlock();
        bool ok = index_.addHits(deltas, 61, totals);
        lock.lock();
        // During the round trip hit may have begun a new minute and cleared counts_; the totals of
        // the old one must not be added to it.
        if (!ok || window != window_) continue;
        for (size_t i = 0; i < players.size(); ++i) {
            Count& c = counts_[players[i]];
            // Only ever raised: with 7 counted here and 5 by another copy the total 12 replaces 7,
            // while a lower total, as after an outage, would forget calls already counted.
            if (totals[i] > c.shared) c.shared = totals[i];
        }
    }
}

}  // namespace voxserver
