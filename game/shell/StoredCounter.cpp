// Write-through counters.
#include "game/shell/StoredCounter.h"

#include <limits>

#include "engine/store/ProgressStore.h"
#include "game/shell/RecordAccount.h"

namespace game {

StoredCounter StoredCounter::openedBox() {
    return {RecordAccount::OpenedBox(), "OpenedBox"};
}
StoredCounter StoredCounter::viewAds() {
    return {RecordAccount::viewAds(), "Ads"};
}
StoredCounter StoredCounter::gols() {
    return {RecordAccount::Gols(), "Gols"};
}
StoredCounter StoredCounter::skate() {
    return {RecordAccount::Skate(), "Skate"};
}

int32_t StoredCounter::saturatingAdd(int32_t a, int32_t b) {
    int64_t sum = int64_t(a) + int64_t(b);
    if (sum > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    if (sum < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    return int32_t(sum);
}

int32_t StoredCounter::add(int32_t delta) {
    return set(saturatingAdd(value_, delta));
}

int32_t StoredCounter::set(int32_t value) {
    value_ = value;
    vox::progressStore().writeInt(key_, value_);
    return value_;
}

int32_t StoredCounter::load() {
    value_ = vox::progressStore().readInt(key_, value_);
    return value_;
}

}  // namespace game
