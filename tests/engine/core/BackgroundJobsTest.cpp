// Jobs run on their own thread; each finish runs on the owner's thread, in posting order, only
// when the owner collects; jobs not begun when the owner goes are dropped with their finishes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "engine/core/BackgroundJobs.h"

namespace {

TEST(BackgroundJobsTest, FinishesRunOnTheOwnersThreadInPostingOrder) {
    std::vector<int> order;
    std::atomic<int> worked{0};
    const auto owner = std::this_thread::get_id();
    bool finishedHere = true;
    {
        vox::BackgroundJobs jobs;
        for (int i = 0; i < 20; ++i)
            jobs.post([&] { ++worked; },
                      [&, i] {
                          order.push_back(i);
                          finishedHere = finishedHere && std::this_thread::get_id() == owner;
                      });
        jobs.finishAll();
        EXPECT_EQ(jobs.pending(), 0u);
        EXPECT_EQ(worked.load(), 20);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(order[size_t(i)], i);
        // Jobs still queued when the owner goes are dropped, finish and all.
        jobs.post([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); },
                  [&] { order.push_back(-1); });
        for (int i = 0; i < 5; ++i) jobs.post([&] { ++worked; }, [&] { order.push_back(-1); });
    }
    EXPECT_TRUE(finishedHere);
    EXPECT_EQ(order.size(), 20u);
}

}  // namespace
