// The football scenery: the opponent's random look and the clouds that drift across the sky and
// come round again.
#include <gtest/gtest.h>

#include <set>

#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/testing/Harness.h"
#include "game/modes/football/CloudMove.h"
#include "game/modes/football/SpawnrandomSkinFootball.h"

using namespace vox;
using game::CloudMove;
using game::SpawnrandomSkinFootball;

namespace {

struct Looks {
    // The harness is declared first, so it is built before the world is used. The raw pointers in
    // `looks` and `spawner` point at objects of that world and are good only as long as it lives.
    vox::testing::Harness h;
    SpawnrandomSkinFootball* spawner = nullptr;
    std::vector<Object*> looks;

    // Three looks; `shown` says which start shown. A fourth one sits under a hidden parent.
    explicit Looks(const std::vector<bool>& shown, uint64_t seed = 1)
        : h([seed] {
              // The seed has to be in the options before the harness is constructed, so the lambda
              // builds them inside the initialiser list. The same seed then gives the same pick on
              // every run.
              vox::testing::HarnessOptions o;
              o.seed = seed;
              return o;
          }()) {
        Object* opponent = h.world().create("PlayerComputer");
        for (size_t i = 0; i < shown.size(); ++i) {
            Object* look = h.world().create("Look" + std::to_string(i), opponent);
            look->setActive(shown[i]);
            looks.push_back(look);
        }
        spawner = opponent->add<SpawnrandomSkinFootball>();
        // The list is filled before the first step, so it is complete when the scene starts and a
        // look is picked.
        for (Object* l : looks) spawner->SkinsEnemyToSpawn.push_back(l->handle());
    }
    std::string state() const {
        std::string s;
        // One character per look in list order, read from its own flag: "010" means that only the
        // second look is switched on.
        for (Object* l : looks) s += l->activeSelf() ? '1' : '0';
        return s;
    }
};

TEST(OpponentLooks, OneHiddenLookIsShownWhenTheSceneStarts) {
    Looks l({false, true, false});
    l.h.step();
    std::string s = l.state();
    // From "010" the pick is between the first and the third look. The one already shown must stay
    // on, so "010" and "111" would both be wrong.
    EXPECT_TRUE(s == "110" || s == "011") << s;
}

TEST(OpponentLooks, WithEveryLookShownNothingChanges) {
    Looks l({true, true, true});
    l.h.step();
    EXPECT_EQ(l.state(), "111");
    l.spawner->ActivateRandomObject();
    EXPECT_EQ(l.state(), "111");
}

TEST(OpponentLooks, EveryHiddenLookGetsItsTurn) {
    std::set<std::string> seen;
    // Each seed gets a fresh scene. With three equally likely looks, the chance that 40 picks miss
    // one is below one in a million. The exact comparison also proves that each run showed just
    // one look.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Looks l({false, false, false}, seed);
        l.h.step();
        seen.insert(l.state());
    }
    EXPECT_EQ(seen, (std::set<std::string>{"100", "010", "001"}));
}

TEST(OpponentLooks, ALookHiddenOnlyByItsParentCountsAsShown) {
    // If the look under the hidden folder counted as hidden, about half the seeds would pick it
    // and leave LookB off. Twenty seeds make such a mistake show up.
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        SCOPED_TRACE(seed);
        vox::testing::HarnessOptions o;
        o.seed = seed;
        vox::testing::Harness h(o);
        Object* opponent = h.world().create("PlayerComputer");
        Object* folder = h.world().create("Folder", opponent);
        Object* underHidden = h.world().create("LookA", folder);  // its own flag is on
        folder->setActive(false);
        Object* hidden = h.world().create("LookB", opponent);
        hidden->setActive(false);
        auto* spawner = opponent->add<SpawnrandomSkinFootball>();
        spawner->SkinsEnemyToSpawn = {underHidden->handle(), hidden->handle()};
        h.step();
        EXPECT_TRUE(hidden->activeSelf());
    }
}

struct CloudTest : ::testing::Test {
    vox::testing::Harness h;
    Object* cloud = nullptr;
    CloudMove* mover = nullptr;

    void make(Vec2 at, float speed = 1) {
        Object* cam = h.world().create("Main Camera");
        cam->setTag("MainCamera");
        cam->setPosition({0, 0, -10});
        cam->add<Camera>()->setSize(5);
        cloud = h.world().create("Cloud");
        cloud->setPosition(at);
        cloud->add<SpriteRenderer>()->setSprite("cloud");
        mover = cloud->add<CloudMove>();
        mover->speedMove = speed;
    }
    SpriteRenderer& renderer() { return *cloud->get<SpriteRenderer>(); }
};

TEST_F(CloudTest, DriftsLeftAtItsSpeedWhileInView) {
    make({0, 3}, 1.5f);
    h.stepSeconds(2);
    // 1.5 units a second for 2 seconds is 3 units to the left.
    EXPECT_NEAR(cloud->position().x, -3, 0.03);
    EXPECT_TRUE(renderer().enabled());
    EXPECT_FALSE(mover->ResetPos());
}

TEST_F(CloudTest, ACloudOutsideTheViewJumpsToTheRightOnceAndDriftsBackIn) {
    make({-14, 3}, 1);
    h.step();
    // The tolerance is tight, so the frame that makes the jump must not add its own drift to the
    // 10.5.
    EXPECT_NEAR(cloud->position().x, 10.5f, 1e-4);
    EXPECT_NEAR(cloud->position().y, 3, 1e-4);
    EXPECT_FALSE(renderer().enabled());
    EXPECT_TRUE(mover->ResetPos());
    // Still outside on its way in: no second jump.
    h.stepSeconds(0.25);
    // 10.5 less a quarter second at speed 1. A cloud that jumped on every frame out of view would
    // still be at 10.5.
    EXPECT_NEAR(cloud->position().x, 10.25f, 0.02);
    EXPECT_FALSE(renderer().enabled());
    // Seen again: drawn, and free to jump the next time it leaves.
    EXPECT_TRUE(h.stepUntil([&] { return renderer().enabled(); }, 3));
    EXPECT_FALSE(mover->ResetPos());
    // Even the whole way from 10.5 to -14, which is known to be out of view, takes 24.5 seconds at
    // speed 1, so 30 is enough.
    EXPECT_TRUE(h.stepUntil([&] { return mover->ResetPos(); }, 30));
    EXPECT_NEAR(cloud->position().x, 10.5f, 1e-4);
}

}  // namespace
