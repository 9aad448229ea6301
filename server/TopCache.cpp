// The top rows in memory.
#include "server/TopCache.h"

namespace voxserver {

TopCache::TopCache(std::chrono::milliseconds ttl, int rows,
                   std::function<Clock::time_point()> now)
    : ttl_(ttl), rows_(rows), now_(std::move(now)) {}

Result<std::shared_ptr<const TopRows>> TopCache::get(const std::string& board,
                                                     const std::string& period, const Fill& fill) {
    using Outcome = Result<std::shared_ptr<const TopRows>>;
    auto fromFill = [&] {
        Result<TopRows> r = fill();
        Outcome out;
        if (r)
            out.value = std::make_shared<const TopRows>(std::move(*r.value));
        else
            out.failure = r.failure;
        return out;
    };
    if (!enabled()) return fromFill();

    std::unique_lock lock(m_);
    Slot& s = slot(board, period);
    if (s.rows && s.rowsGeneration == s.generation && now_() < s.expires)
        return {s.rows, {}};
    if (s.filling && s.filling->generation == s.generation) {
        // Someone is asking the database already, and nothing changed since: their answer is as
        // fresh as ours would be.
        std::shared_ptr<Attempt> attempt = s.filling;
        filled_.wait(lock, [&] { return attempt->done; });
        return attempt->outcome;
    }
    auto attempt = std::make_shared<Attempt>();
    attempt->generation = s.generation;
    s.filling = attempt;
    Clock::time_point started = now_();
    lock.unlock();

    Outcome out = fromFill();

    lock.lock();
    // The slot may have been pruned and made again meanwhile: look it up anew.
    Slot& after = slot(board, period);
    // Rows filled before an invalidation are kept as stale (never answered from memory); rows of
    // a newer fill are never replaced by those of an older one.
    if (out && (!after.rows || attempt->generation >= after.rowsGeneration)) {
        after.rows = *out.value;
        after.rowsGeneration = attempt->generation;
        after.expires = started + ttl_;
    }
    if (after.filling == attempt) after.filling.reset();
    attempt->done = true;
    attempt->outcome = out;
    if (slots_.size() > 64) forgetExpired(now_());
    lock.unlock();
    filled_.notify_all();
    return out;
}

TopCache::Slot& TopCache::slot(const std::string& board, const std::string& period) {
    auto [it, made] = slots_.try_emplace({board, period});
    if (made) it->second.generation = generations_;
    return it->second;
}

void TopCache::forgetExpired(Clock::time_point now) {
    for (auto it = slots_.begin(); it != slots_.end();) {
        if (!it->second.filling && it->second.expires <= now)
            it = slots_.erase(it);
        else
            ++it;
    }
}

void TopCache::invalidate(const std::string& board, const std::string& period) {
    std::lock_guard lock(m_);
    auto it = slots_.find({board, period});
    if (it != slots_.end()) it->second.generation = ++generations_;
}

void TopCache::invalidateAll() {
    std::lock_guard lock(m_);
    ++generations_;
    for (auto& [key, slot] : slots_) slot.generation = generations_;
}

}  // namespace voxserver
