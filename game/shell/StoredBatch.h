// Several stored counters changed as one: the balance and the marks of a purchase (the price and
// what it bought) reach the progress store in one transaction, so a crash never keeps the one
// without the other:
//
//   StoredBatch purchase;
//   purchase.add(wallet::gemCounter(engine()), -222);
//   purchase.set(StoredCounter(vox::progressStore(engine()), mark, " LockSkin7"), 7);
//   purchase.commit();
//
// Each change lands in its number at once (additions saturate, as StoredCounter's own); commit()
// writes them all, and a batch that ends without a commit writes them then.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/store/ProgressStore.h"
#include "game/shell/StoredCounter.h"

namespace game {

class StoredBatch {
  public:
    StoredBatch() = default;
    StoredBatch(const StoredBatch&) = delete;
    StoredBatch& operator=(const StoredBatch&) = delete;
    ~StoredBatch() { commit(); }

    // Adds `delta` to the counter's number now; returns the new value.
    int32_t add(StoredCounter counter, int32_t delta);
    // Sets the counter's number now; returns it.
    int32_t set(StoredCounter counter, int32_t value);
    // Writes every change of the batch in one transaction (nothing when there is none).
    void commit();

  private:
    struct Change {
        std::string key;
        int32_t value;
    };
    std::vector<Change> changes_;
    vox::ProgressStore* store_ = nullptr;  // the counters' store, known from the first change
};

}  // namespace game
