// A game killed while it writes: after every SIGKILL the store opens, passes SQLite's check and
// holds the last value the game saw written, or the one it was writing.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "tests/support/KillAtRandom.h"
#include "tests/support/QuickCheck.h"
#include "tests/support/TempFolder.h"

using namespace vox;

namespace {

TEST(ProgressStoreCrashTest, AKilledWriterLeavesTheLastValueItReportedOrTheNext) {
    log::setEcho(false);
    voxtest::TempFolder dir;
    std::string path = dir.file(ProgressStore::kFileName);
    std::mt19937 rng(20240611);
    int32_t before = 0;
    const int rounds = voxtest::crashRounds(300);
    for (int round = 0; round < rounds; ++round) {
        auto reported = voxtest::killAtRandom(rng, 6000, [&](const voxtest::Reporter& report) {
            ProgressStore store(ProgressStoreOptions{path});
            int32_t v = store.readInt("Counter");
            while (true) {
                store.writeInt("Counter", ++v);
                store.writeString("Note",
                                  "round " + std::to_string(round));  // a second row changes too
                report(v);
                if (v % 50 == 0) store.saveNow();  // so that some kills land inside a checkpoint
            }
        });
        ASSERT_EQ(voxtest::quickCheck(path), "ok") << "round " << round;
        ProgressStore store(ProgressStoreOptions{path});
        ASSERT_TRUE(store.onDisk());
        ASSERT_TRUE(store.movedAside().empty()) << "round " << round;
        int32_t value = store.readInt("Counter");
        int32_t last = reported.value_or(before);
        ASSERT_TRUE(value == last || value == last + 1)
            << "round " << round << ": the child reported " << last << ", the store holds "
            << value;
        before = value;
    }
    log::setEcho(true);
    // The rounds must have run the writer for real, not killed it before it began every time
    // (half of them wait for its first report, so even a slow machine gets this far).
    EXPECT_GT(before, rounds / 4);
    RecordProperty("writes", before);
}

// Values written together (a price and what it bought) survive a kill together or not at all.
TEST(ProgressStoreCrashTest, AKilledWriterNeverLeavesHalfOfAPair) {
    log::setEcho(false);
    voxtest::TempFolder dir;
    std::string path = dir.file(ProgressStore::kFileName);
    std::mt19937 rng(20250102);
    int32_t before = 0;
    const int rounds = voxtest::crashRounds(200);
    for (int round = 0; round < rounds; ++round) {
        auto reported = voxtest::killAtRandom(rng, 6000, [&](const voxtest::Reporter& report) {
            ProgressStore store(ProgressStoreOptions{path});
            int32_t n = store.readInt("Item");
            while (true) {
                ++n;
                store.writeAll(
                    {{"Price", -n}, {"Item", n}, {"Note", "round " + std::to_string(round)}});
                report(n);
            }
        });
        ProgressStore store(ProgressStoreOptions{path});
        int32_t item = store.readInt("Item");
        int32_t last = reported.value_or(before);
        ASSERT_EQ(store.readInt("Price"), -item) << "round " << round;
        ASSERT_TRUE(item == last || item == last + 1) << "round " << round;
        before = item;
    }
    log::setEcho(true);
    EXPECT_GT(before, rounds / 4);
}

}  // namespace
