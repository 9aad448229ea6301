// The names shown around a rank, in memory: fresh names answered without a query, none older
// than the time-to-live counted from its query's start, a rename through this copy at once (also
// one that lands while a read is running), and never more names held than the capacity.
#include <gtest/gtest.h>

#include "server/NameCache.h"

namespace {

using voxproto::LeaderboardEntry;
using voxserver::NameCache;
using namespace std::chrono_literals;

struct FakeClock {
    NameCache::Clock::time_point t{};
    std::function<NameCache::Clock::time_point()> fn() {
        return [this] { return t; };
    }
};

std::vector<LeaderboardEntry> entries(std::vector<std::int64_t> ids) {
    std::vector<LeaderboardEntry> out;
    for (std::int64_t id : ids) out.push_back({0, id, "", 0});
    return out;
}

// What a read of these players asks the database for, after keeping `answer` for it.
std::vector<std::int64_t> read(NameCache& cache, std::vector<std::int64_t> ids,
                               const std::string& answer = "") {
    auto e = entries(ids);
    NameCache::Miss miss = cache.fill(e);
    std::vector<std::pair<std::int64_t, std::string>> found;
    for (std::int64_t id : miss.ids) found.emplace_back(id, answer + std::to_string(id));
    cache.keep(miss, found);
    return miss.ids;
}

TEST(NameCache, KnownNamesCostNoQueryUntilTheTimeToLiveEnds) {
    FakeClock clock;
    NameCache cache(1000ms, 100, clock.fn());
    EXPECT_EQ(read(cache, {1, 2, 3}), (std::vector<std::int64_t>{1, 2, 3}));
    clock.t += 999ms;
    auto e = entries({2, 4});
    NameCache::Miss miss = cache.fill(e);
    EXPECT_EQ(miss.ids, std::vector<std::int64_t>{4});
    EXPECT_EQ(e[0].name, "2");  // within the rule
    EXPECT_EQ(e[1].name, "");
    clock.t += 1ms;
    EXPECT_EQ(read(cache, {1, 2}), (std::vector<std::int64_t>{1, 2}));  // never older than that
}

TEST(NameCache, ARenameHereIsSeenAtOnceEvenByAReadAlreadyRunning) {
    FakeClock clock;
    NameCache cache(60s, 100, clock.fn());
    read(cache, {1, 2});
    cache.forget(1);
    EXPECT_EQ(read(cache, {1, 2}), std::vector<std::int64_t>{1});
    // A read that started before a rename may carry the old name: it is not kept.
    auto e = entries({5});
    NameCache::Miss miss = cache.fill(e);
    cache.forget(5);
    cache.keep(miss, {{5, "Old"}});
    EXPECT_EQ(read(cache, {5}), std::vector<std::int64_t>{5});
}

TEST(NameCache, HoldsNoMoreThanItsCapacityNorAnythingWithoutATimeToLive) {
    FakeClock clock;
    NameCache cache(1000ms, 3, clock.fn());
    read(cache, {1, 2, 3});
    EXPECT_EQ(cache.size(), 3u);
    read(cache, {4});  // full, none expired: all go
    EXPECT_LE(cache.size(), 3u);
    EXPECT_TRUE(read(cache, {4}).empty());
    clock.t += 2s;
    read(cache, {5, 6});
    read(cache, {7});  // full: the expired ones go, the fresh stay
    EXPECT_TRUE(read(cache, {5, 6, 7}).empty());
    EXPECT_LE(cache.size(), 3u);

    NameCache none(0ms, 100, clock.fn());
    read(none, {1});
    EXPECT_EQ(read(none, {1}), std::vector<std::int64_t>{1});
}

}  // namespace
