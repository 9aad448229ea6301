// Counters written together.
#include "game/shell/StoredBatch.h"

#include "engine/store/ProgressStore.h"

namespace game {

// Applies counter changes at once and queues them for commit, which sends them to the store in one
// writeAll. A second add to a counter builds on the first, and both entries are queued in order.
int32_t StoredBatch::add(StoredCounter counter, int32_t delta) {
    return set(counter, StoredCounter::saturatingAdd(counter.value(), delta));
}

int32_t StoredBatch::set(StoredCounter counter, int32_t value) {
    counter.assign(value);
    // Every counter of a batch lives in the same store (one transaction holds them).
    store_ = &counter.store();
    changes_.push_back({std::string(counter.key()), value});
    return value;
}

void StoredBatch::commit() {
    if (changes_.empty()) return;
    std::vector<vox::StoreEntry> entries;
    entries.reserve(changes_.size());
    for (Change& c : changes_) entries.push_back({std::move(c.key), c.value});
    changes_.clear();
    store_->writeAll(std::move(entries));
}

}  // namespace game
