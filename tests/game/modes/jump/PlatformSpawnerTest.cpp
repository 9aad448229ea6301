// The lower platform row: how many, where, how far apart, and when old ones go.
#include "game/modes/jump/PlatformSpawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/testing/Harness.h"

using namespace vox;
using game::PlatformSpawner;

namespace {

// The tests run the spawner on a small hand-built scene and read the row's children from left to
// right. The row starts with one platform, First, centred at x -6 with width 4, and the player
// stands at the same x, so the distance between them starts at 0. Stepping the harness lets the
// spawner extend the row and remove what lies too far behind the player. Object references are set
// in SetUp before any step, because the first step already builds platforms.
struct PlatformSpawnerTest : ::testing::Test {
    vox::testing::Harness h;
    Object* player = nullptr;
    Object* row = nullptr;
    Object* spikes = nullptr;
    PlatformSpawner* spawner = nullptr;

    void SetUp() override {
        World& w = h.world();
        player = w.create("PlayerSprite");
        player->setPosition({-6, -5});
        row = w.create("AllPlatforms");
        Object* first = w.create("First", row);
        first->setLocalPosition({-6, -7});
        first->setLocalScale({4, 2, 1});
        spikes = w.create("Spikes");
        spawner = w.create("Spawner")->add<PlatformSpawner>();
        spawner->platform = TemplateRef{"Platform"};
        spawner->allSpikes = spikes->handle();
    }
    // Measures between the facing edges, not the centres. First ends at -6 + 2 = -4, so a platform
    // of width 2 centred at x 0, which begins at -1, gives a gap of 3.
    static float gapBetween(const Object* a, const Object* b) {
        return (b->localPosition().x - b->localScale().x * 0.5f) -
               (a->localPosition().x + a->localScale().x * 0.5f);
    }
};

TEST_F(PlatformSpawnerTest, FirstFrameAddsFivePlatformsAfterTheFirst) {
    h.step();
    ASSERT_EQ(row->childCount(), 6u);
    EXPECT_EQ(row->child(0)->name(), "First");
    for (size_t i = 1; i < row->childCount(); ++i) {
        EXPECT_FLOAT_EQ(row->child(i)->position().y, -7);
        EXPECT_GT(row->child(i)->localPosition().x, row->child(i - 1)->localPosition().x);
    }
}

TEST_F(PlatformSpawnerTest, GapsAreThreeToSixUnitsAndSizesComeFromTheTable) {
    h.step();
    // The final checks compare whole sets, so the row must be long enough for each of the four
    // gaps and seven sizes to turn up.
    spawner->SpawnPlatforms(0, 300);
    std::set<int> gaps;
    std::set<std::pair<float, float>> sizes;
    const std::set<std::pair<float, float>> table{{2, 2}, {2, 3}, {3, 2}, {3, 1},
                                                  {4, 3}, {2, 5}, {2, 6}};
    // Starting at 1 uses First only as a left neighbour. Its own size, 4 by 2, is not in the table
    // and would break the comparison of sizes.
    for (size_t i = 1; i < row->childCount(); ++i) {
        float gap = gapBetween(row->child(i - 1), row->child(i));
        ASSERT_NEAR(gap, std::round(gap), 1e-3) << "platform " << i;
        // Edges computed in floats can give 2.9999 for a gap of 3. Rounding before the insert
        // keeps such values from counting as separate gaps.
        gaps.insert(int(std::round(gap)));
        Vec3 s = row->child(i)->localScale();
        sizes.insert({s.x, s.y});
        EXPECT_FLOAT_EQ(row->child(i)->position().y, -7);
    }
    EXPECT_EQ(gaps, (std::set<int>{3, 4, 5, 6}));
    EXPECT_EQ(sizes, table);
}

TEST_F(PlatformSpawnerTest, PlatformsAndSpikesGoOnlyWhenMoreThanFourteenBehind) {
    h.step();
    Object* spike = h.world().create("Spike", spikes);
    // The spike shares First's x of -6, so one player position tests the limit for both.
    spike->setLocalPosition({-6, -9});
    Object* first = row->child(0);
    ObjectHandle firstH = first->handle(), spikeH = spike->handle();

    // The player is now at x 8, exactly 14 from both objects. That distance still keeps them, and
    // the second step gives a delayed removal time to show.
    player->setPosition({-6 + 14, -5});
    h.step(2);
    EXPECT_TRUE(firstH.get());
    EXPECT_TRUE(spikeH.get());

    player->setPosition({-6 + 14.01f, -5});
    h.step();
    EXPECT_FALSE(firstH.get());
    EXPECT_FALSE(spikeH.get());
    h.step();  // the refill comes the frame after the platform is gone
    EXPECT_EQ(row->childCount(), 5u);
}

TEST_F(PlatformSpawnerTest, AnEmptyRowStaysEmptyWithoutCrashing) {
    // Taking First out before the first step leaves the spawner no platform to continue from. The
    // row must then stay empty over several frames, with the reason logged.
    row->child(0)->setParent(nullptr);
    h.step(3);
    EXPECT_EQ(row->childCount(), 0u);
    EXPECT_TRUE(h.logged("AllPlatforms holds no platform"));
}

}  // namespace
