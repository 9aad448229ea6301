// The top rows in memory: answered from memory while fresh, filled again after the time-to-live or
// an invalidation (also one that lands while a fill is running), one fill shared by the requests
// that wait for it.
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <thread>

#include "server/TopCache.h"

namespace {

using voxserver::Result;
using voxserver::TopCache;
using voxserver::TopRows;
using namespace std::chrono_literals;

struct FakeClock {
    TopCache::Clock::time_point t{};
    std::function<TopCache::Clock::time_point()> fn() {
        return [this] { return t; };
    }
};

// A fill that counts its calls and gives a board whose leader scores `score`.
struct Board {
    std::atomic<int> fills{0};
    std::atomic<std::int64_t> score{100};
    TopCache::Fill fill() {
        return [this] {
            ++fills;
            TopRows r;
            r.rows.push_back({{1, 7, "P7", score.load()}, 1});
            return Result<TopRows>{r, {}};
        };
    }
};

std::int64_t leader(TopCache& cache, Board& board) {
    auto r = cache.get("b", "all", board.fill());
    return r ? (*r.value)->rows.at(0).entry.score : -1;
}

TEST(TopCache, AnswersFromMemoryUntilTheTimeToLiveEndsOrAWriteInvalidates) {
    FakeClock clock;
    TopCache cache(1000ms, 101, clock.fn());
    Board board;
    EXPECT_EQ(leader(cache, board), 100);
    board.score = 200;  // written through another copy
    clock.t += 999ms;
    EXPECT_EQ(leader(cache, board), 100);  // within the rule
    EXPECT_EQ(board.fills, 1);
    clock.t += 1ms;
    EXPECT_EQ(leader(cache, board), 200);  // never older than the time-to-live
    board.score = 300;
    cache.invalidate("b", "all");  // written through this copy
    EXPECT_EQ(leader(cache, board), 300);
    board.score = 400;
    cache.invalidateAll();  // a rename
    EXPECT_EQ(leader(cache, board), 400);
    cache.invalidate("other", "all");  // another board's write changes nothing here
    EXPECT_EQ(leader(cache, board), 400);
    EXPECT_EQ(board.fills, 4);

    TopCache off(0ms, 101, clock.fn());
    EXPECT_EQ(leader(off, board), 400);
    EXPECT_EQ(leader(off, board), 400);
    EXPECT_EQ(board.fills, 6);
}

TEST(TopCache, AFillThatRacedAWriteIsNotKeptAndWaitersAfterTheWriteDoNotJoinIt) {
    for (bool readDuringFill : {false, true}) {
        FakeClock clock;
        TopCache cache(60s, 101, clock.fn());
        std::atomic<bool> release{false}, inFill{false};
        std::atomic<int> fills{0};
        // The first fill read the board before the write; every later one after it.
        TopCache::Fill fill = [&] {
            int n = ++fills;
            if (n == 1) {
                inFill = true;
                while (!release) std::this_thread::yield();
            }
            TopRows r;
            r.rows.push_back({{1, 7, "P7", n == 1 ? 100 : 200}, 1});
            return Result<TopRows>{r, {}};
        };
        auto leaderNow = [&] { return (*cache.get("b", "all", fill).value)->rows[0].entry.score; };
        auto first = std::async(std::launch::async, leaderNow);
        while (!inFill) std::this_thread::yield();
        cache.invalidate("b", "all");  // the write is acknowledged while the fill runs
        if (readDuringFill) {
            // A read after the acknowledgement does not wait for the older fill: it sees the write.
            auto after = std::async(std::launch::async, leaderNow);
            bool waited = after.wait_for(5s) == std::future_status::timeout;
            release = true;
            EXPECT_FALSE(waited);
            EXPECT_EQ(after.get(), 200);
        }
        release = true;
        EXPECT_EQ(first.get(), 100);  // that read began before the write: either answer was right
        EXPECT_EQ(leaderNow(), 200) << readDuringFill;  // the older fill's rows were not kept
        EXPECT_EQ(fills, 2);
    }
}

TEST(TopCache, RequestsWaitingForOneFillShareItsAnswerOrItsFailure) {
    // The clock counts who looked at it: each request looks once on arrival, under the lock it
    // then waits with, and the one that fills looks once more when it starts.
    TopCache::Clock::time_point t{};
    std::atomic<int> looks{0};
    TopCache cache(60s, 101, [&] {
        ++looks;
        return t;
    });
    Board board;
    ASSERT_EQ(leader(cache, board), 100);
    for (bool fails : {false, true}) {
        t += 61s;  // expired: the next request fills
        looks = 0;
        std::atomic<int> fills{0};
        std::atomic<bool> release{false};
        TopCache::Fill fill = [&] {
            ++fills;
            while (!release) std::this_thread::yield();
            if (fails) return Result<TopRows>::fail(503, "unavailable", "the storage is away");
            return Result<TopRows>{TopRows{{{{1, 7, "P7", 150}, 1}}}, {}};
        };
        std::vector<std::thread> readers;
        std::atomic<int> failed{0}, answered{0};
        for (int i = 0; i < 8; ++i)
            readers.emplace_back([&] {
                auto r = cache.get("b", "all", fill);
                ++(r ? answered : failed);
                if (!r) {
                    EXPECT_EQ(r.failure.status, 503);
                }
            });
        while (looks < 9) std::this_thread::yield();  // all eight are in: one fills, seven wait
        release = true;
        for (auto& r : readers) r.join();
        EXPECT_EQ(fills, 1) << fails;
        EXPECT_EQ(fails ? failed.load() : answered.load(), 8);
    }
}

}  // namespace
