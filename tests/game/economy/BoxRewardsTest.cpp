// What comes out of a box: the draw (one reward left, each as likely, none once all are shown),
// the rewards that pay when shown and settle their box, and the box the player taps open.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "game/economy/BoxOpening.h"
#include "game/economy/DropReward.h"
#include "game/economy/RandomDropBox.h"
#include "game/economy/unLockCharacter.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"

using namespace vox;

namespace {

struct Box {
    vox::testing::Harness h;
    Object* box = nullptr;
    game::RandomDropBox* draw = nullptr;
    std::vector<Object*> rewards;

    explicit Box(int count) {
        box = h.world().create("Box1Tap");
        draw = box->add<game::RandomDropBox>();
        for (int i = 0; i < count; ++i) {
            Object* r = h.world().create("Reward" + std::to_string(i + 1), box);
            r->setActive(false);
            rewards.push_back(r);
            draw->RandomDrop.push_back(r->handle());
        }
        h.step();
    }
    int shown() const {
        int n = 0;
        for (Object* r : rewards) n += r->activeSelf();
        return n;
    }
};

TEST(BoxRewardsTest, EachDrawShowsOneRewardNotShownYetAndThenNothing) {
    Box b(3);
    for (int draw = 1; draw <= 3; ++draw) {
        Object* got = b.draw->draw();
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(b.shown(), draw);
    }
    // An exhausted box: the draw changes nothing.
    EXPECT_EQ(b.draw->draw(), nullptr);
    b.draw->ActivateRandomObject();
    EXPECT_EQ(b.shown(), 3);
    Box empty(0);
    EXPECT_EQ(empty.draw->draw(), nullptr);
}

TEST(BoxRewardsTest, ThreeHiddenRewardsAreEachDrawnAThirdOfTheTime) {
    Box b(3);
    vox::random().seed(20250107);
    const int draws = 6000;
    std::map<Object*, int> seen;
    for (int i = 0; i < draws; ++i) {
        Object* got = b.draw->draw();
        ASSERT_NE(got, nullptr);
        ++seen[got];
        got->setActive(false);
    }
    // A third is 2000; five standard deviations of the count (about 37 each) either side.
    for (Object* r : b.rewards) {
        EXPECT_GT(seen[r], 2000 - 183) << r->name();
        EXPECT_LT(seen[r], 2000 + 183) << r->name();
    }
}

// A reward fixture with a wallet and a skin screen.
struct Rewards {
    vox::testing::Harness h;
    game::unLockCharacter* skins = nullptr;
    Object* parent = nullptr;

    Rewards() {
        progressStore(h.engine()).writeInt("Coins", 100);
        progressStore(h.engine()).writeInt("Gems", 50);
        skins = h.world().create("SkinUnlock")->add<game::unLockCharacter>();
        parent = h.world().create("Box");
        h.step();
    }
    game::DropReward* reward(int coins, int gems, int skin, int duplicate = 0) {
        Object* o = h.world().create("Reward", parent);
        o->setActive(false);
        auto* r = o->add<game::DropReward>();
        r->coins = coins, r->gems = gems, r->skin = skin, r->duplicateCoins = duplicate;
        r->order = "UnopenedBox1";
        return r;
    }
    int32_t stored(const char* key) { return progressStore(h.engine()).readInt(key, -1); }
};

TEST(BoxRewardsTest, ARewardPaysWhenShownOnceAShowingAndSettlesItsBox) {
    Rewards r;
    progressStore(r.h.engine()).writeInt("UnopenedBox1", 2);
    game::DropReward* coins = r.reward(100, 0, 0);
    coins->object().setActive(true);
    EXPECT_EQ(r.stored("Coins"), 200);
    EXPECT_EQ(game::CoinText::Coin(r.h.engine()), 200);
    EXPECT_EQ(r.stored("UnopenedBox1"), 1);
    // Its box hidden and shown again with the reward still up: no second payment.
    r.parent->setActive(false);
    r.parent->setActive(true);
    EXPECT_EQ(r.stored("Coins"), 200);
    // Hidden itself and shown again: a new reward.
    coins->object().setActive(false);
    coins->object().setActive(true);
    EXPECT_EQ(r.stored("Coins"), 300);
    EXPECT_EQ(r.stored("UnopenedBox1"), 0);
    coins->object().setActive(false);
    coins->object().setActive(true);
    EXPECT_EQ(r.stored("UnopenedBox1"), 0) << "never below none";

    game::DropReward* gems = r.reward(0, 30, 0);
    gems->object().setActive(true);
    EXPECT_EQ(r.stored("Gems"), 80);
    EXPECT_EQ(game::GemsText::Gems(r.h.engine()), 80);
}

TEST(BoxRewardsTest, ASkinRewardGivesANewSkinOrCoinsForOneThePlayerHas) {
    Rewards r;
    Object* fresh = r.h.world().create("New");
    Object* owned = r.h.world().create("Had");
    game::DropReward* skin = r.reward(0, 0, 5, 50);
    skin->fresh = fresh->handle();
    skin->owned = owned->handle();
    skin->object().setActive(true);
    EXPECT_EQ(r.stored(" LockSkin5"), 5);
    EXPECT_TRUE(r.skins->unlocked(5));
    EXPECT_EQ(r.stored("Coins"), 100);
    EXPECT_TRUE(fresh->activeSelf());
    EXPECT_FALSE(owned->activeSelf());

    skin->object().setActive(false);
    skin->object().setActive(true);
    EXPECT_EQ(r.stored("Coins"), 150);
    EXPECT_FALSE(fresh->activeSelf());
    EXPECT_TRUE(owned->activeSelf());
}

TEST(BoxRewardsTest, ATappedBoxShakesThenOpensAndTakingTheRewardPutsItAway) {
    Box b(2);
    Object* chest = b.h.world().create("Chest", b.box);
    Object* take = b.h.world().create("Take", b.box);
    auto* opening = b.box->add<game::BoxOpening>();
    opening->chest = chest->handle();
    opening->takeButton = take->handle();
    opening->order = "UnopenedBox1";
    opening->onOpened.bindings.push_back({b.box->handle(), "", "ActivateRandomObject"});
    b.box->setActive(false);
    b.box->setActive(true);  // shown by the purchase
    progressStore(b.h.engine()).writeInt("UnopenedBox1", 1);
    b.h.step();
    EXPECT_TRUE(chest->activeSelf());
    EXPECT_FALSE(take->activeSelf());

    opening->Open();
    opening->Open();  // a second tap while it shakes does nothing more
    b.h.stepSeconds(0.8);
    EXPECT_EQ(b.shown(), 0);
    EXPECT_TRUE(chest->activeSelf());
    b.h.stepSeconds(0.15);
    EXPECT_EQ(b.shown(), 1);
    EXPECT_FALSE(chest->activeSelf());
    EXPECT_TRUE(take->activeSelf());

    // Another box of this kind still waits: the next one is ready to open.
    opening->Take();
    EXPECT_TRUE(b.box->activeSelf());
    EXPECT_EQ(b.shown(), 0);
    EXPECT_TRUE(chest->activeSelf());
    EXPECT_FALSE(take->activeSelf());
    progressStore(b.h.engine()).writeInt("UnopenedBox1", 0);
    opening->Open();
    b.h.stepSeconds(1);
    opening->Take();
    EXPECT_FALSE(b.box->activeSelf());
    EXPECT_EQ(b.shown(), 0);
}

}  // namespace
