// The rank index against the run's real Redis: each of its scripts does its own work, whichever
// of them Redis has already loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "server/RankIndex.h"
#include "tests/server/Harness.h"

namespace {

using voxserver::IndexedRecord;
using voxserver::IndexState;
using voxserver::RankIndex;

std::string freshPrefix() {
    return "rank-index-test-" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ":";
}

TEST(RankIndex, ARemovedRecordLeavesTheRankingAfterARebuildHasFinished) {
    RankIndex index("127.0.0.1", servertest::Stack::redisPort(), freshPrefix(), 2);
    const std::string board = "vox_high_score", period = "all";
    std::int64_t rank = -1;
    index.put(board, period, IndexedRecord{1, 500, 1}, rank);
    index.put(board, period, IndexedRecord{2, 300, 2}, rank);
    // A finished rebuild: its ready script is now the one Redis knows best.
    ASSERT_TRUE(index.tryLock(board, period, "me"));
    ASSERT_TRUE(index.markReady(board, period, "me"));

    ASSERT_TRUE(index.remove(board, period, 1));
    std::int64_t first = -1;
    std::vector<voxserver::IndexedEntry> around;
    ASSERT_EQ(index.around(board, period, 2, 1, rank, first, around), IndexState::Ready);
    EXPECT_EQ(rank, 0);  // the cheater's record is gone: the second player leads
    ASSERT_EQ(around.size(), 1u);
    EXPECT_EQ(around[0].playerId, 2);
}

}  // namespace
