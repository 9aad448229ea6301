// The one way to change a balance or a counter that lives in the progress store: change the
// number, then write it under its key at once. Every coin, gem, box, advert and goal goes
// through here, so none of them can forget the write or overflow:
//
//   StoredCounter::openedBox(engine()).add(1);      // a box opened
//   StoredCounter(clik, "clik").add(1);     // any other stored counter
//
// The wallet's balances are changed through game::wallet (Wallet.h), which reads them from the
// store first.
//
// Additions saturate at the 32-bit bounds instead of wrapping round.
#pragma once

#include <cstdint>
#include <string_view>

namespace vox {
class Engine;
class ProgressStore;
}

namespace game {

class StoredCounter {
  public:
    // `value` must outlive the counter; `key` is usually a literal. It is kept in `store`.
    StoredCounter(vox::ProgressStore& store, int32_t& value, std::string_view key)
        : store_(store), value_(value), key_(key) {}

    // The statistics of the records panel (RecordAccount.OpenedBox, viewAds, Gols, Skate under
    // "OpenedBox", "Ads", "Gols", "Skate").
    static StoredCounter openedBox(vox::Engine& engine);
    static StoredCounter viewAds(vox::Engine& engine);
    static StoredCounter gols(vox::Engine& engine);
    static StoredCounter skate(vox::Engine& engine);

    // Adds `delta` (saturating), writes the result through and returns it.
    int32_t add(int32_t delta);
    // Sets the value, writes it through and returns it.
    int32_t set(int32_t value);
    // Reads the stored value, with the current one as the default for a missing key.
    int32_t load();

    int32_t value() const { return value_; }
    // Changes the number without writing it (StoredBatch writes several at once).
    void assign(int32_t value) { value_ = value; }
    std::string_view key() const { return key_; }
    vox::ProgressStore& store() const { return store_; }

    // a + b, held at INT32_MIN or INT32_MAX instead of overflowing.
    static int32_t saturatingAdd(int32_t a, int32_t b);

  private:
    vox::ProgressStore& store_;
    int32_t& value_;
    std::string_view key_;
};

}  // namespace game
