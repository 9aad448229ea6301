// The rank index against the run's real Redis: each of its scripts does its own work, whichever
// of them Redis has already loaded.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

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

// Rank reads asked at once share round trips: each still gets its own player's answer.
TEST(RankIndex, RankReadsAskedAtOnceEachGetTheirOwnAnswer) {
    RankIndex index("127.0.0.1", servertest::Stack::redisPort(), freshPrefix(), 4);
    const std::string board = "vox_high_score", period = "all";
    constexpr int kPlayers = 40;
    std::int64_t rank = -1;
    for (int p = 1; p <= kPlayers; ++p) index.put(board, period, IndexedRecord{p, 1000 - p, p}, rank);
    ASSERT_TRUE(index.tryLock(board, period, "me"));
    ASSERT_TRUE(index.markReady(board, period, "me"));
    std::vector<std::thread> readers;
    std::vector<int> wrong(16, 0);
    for (int t = 0; t < 16; ++t)
        readers.emplace_back([&, t] {
            for (int i = 0; i < 50; ++i) {
                int p = 1 + (t * 7 + i) % kPlayers;
                std::int64_t r = -1, first = -1;
                std::vector<voxserver::IndexedEntry> near;
                IndexState st = index.around(board, period, p, 1, r, first, near);
                bool mine = st == IndexState::Ready && r == p - 1 && !near.empty() &&
                            near[static_cast<size_t>(r - first)].playerId == p;
                if (!mine) ++wrong[t];
            }
        });
    for (auto& t : readers) t.join();
    for (int t = 0; t < 16; ++t) EXPECT_EQ(wrong[t], 0) << "reader " << t;
}

}  // namespace
