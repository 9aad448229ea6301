// Write-through counters.
#include "game/shell/StoredCounter.h"

#include <limits>

#include "engine/store/ProgressStore.h"
#include "game/shell/RecordAccount.h"

namespace game {

// Binds a number in memory to a key in the progress store. A counter holds references, so even a
// temporary one changes the caller's own variable; add passes through saturatingAdd into set,
// which writes the store, while load carries the stored value back.
StoredCounter StoredCounter::openedBox(vox::Engine& engine) {
    return {vox::progressStore(engine), RecordAccount::OpenedBox(engine), "OpenedBox"};
}
StoredCounter StoredCounter::viewAds(vox::Engine& engine) {
    return {vox::progressStore(engine), RecordAccount::viewAds(engine), "Ads"};
}
StoredCounter StoredCounter::gols(vox::Engine& engine) {
    return {vox::progressStore(engine), RecordAccount::Gols(engine), "Gols"};
}
StoredCounter StoredCounter::skate(vox::Engine& engine) {
    return {vox::progressStore(engine), RecordAccount::Skate(engine), "Skate"};
}

int32_t StoredCounter::saturatingAdd(int32_t a, int32_t b) {
    // The sum is taken in 64 bits, where two 32-bit values cannot overflow: 2147483647 + 1 gives
    // 2147483648, which is then held at 2147483647.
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
    store_.writeInt(key_, value_);
    return value_;
}

int32_t StoredCounter::load() {
    value_ = store_.readInt(key_, value_);
    return value_;
}

}  // namespace game
