// The pass track on a bare row of rewards: a fresh pass, claims in order and out of order, the
// points from boxes, the last reward's skin, the last tick below 100 points, points past the
// end; and the tip window that comes back.
#include "game/economy/unLockPassItem.h"

#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "game/economy/Shop.h"
#include "game/economy/betarimem.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"

using namespace vox;
using game::unLockPassItem;

namespace {

// Ten lockers and ten ticks around one pass component, in a harness of its own. Anything a test
// wants found in the store goes in through stored() or a direct write before build(), because
// build() ends with the component's first frame.
struct Track {
    vox::testing::Harness h;
    unLockPassItem* pass = nullptr;
    game::unLockCharacter* skins = nullptr;
    Slider* bar = nullptr;
    std::array<Object*, 10> lockers{}, ticks{};
    Object* reveal = nullptr;

    // Passing false leaves the pass without its skin component, the case in which the last reward
    // cannot be handed over.
    void build(bool withSkins = true) {
        World& w = h.world();
        pass = w.create("PassTrack")->add<unLockPassItem>();
        for (int n = 1; n <= 10; ++n) {
            // Object names count from 1 and the arrays from 0, so Locker10 and its tick sit at
            // index 9.
            lockers[size_t(n - 1)] = w.create("Locker" + std::to_string(n));
            ticks[size_t(n - 1)] = w.create("Galka" + std::to_string(n));
            pass->Locker[size_t(n - 1)] = lockers[size_t(n - 1)]->handle();
            pass->Galka[size_t(n - 1)] = ticks[size_t(n - 1)]->handle();
        }
        bar = w.create("PassBar")->add<Slider>();
        // The range runs far beyond the 100 points of the track, so a score of 105 lies inside it
        // and can be read back from the bar.
        bar->setRange(0, 1000);
        pass->PassBar = bar;
        if (withSkins) {
            skins = w.create("SkinUnlock")->add<game::unLockCharacter>();
            reveal = w.create("Reveal20");
            skins->unLock9 = reveal->handle();
            pass->unLock = skins;
        }
        h.step();
    }
    int count(const std::array<Object*, 10>& objects) const {
        int n = 0;
        for (Object* o : objects) n += o->activeSelf();
        return n;
    }
    // PassItem1 holds the step to be claimed next, not the last one claimed: 1 on a fresh pass, 11
    // once all ten rewards are taken.
    void stored(int32_t score, int32_t step) {
        progressStore(h.engine()).writeInt("ScorePass1", score);
        progressStore(h.engine()).writeInt("PassItem1", step);
    }
};

TEST(PassTrackTest, AFreshPassShowsAnEmptyBarTenLockersAndNoTick) {
    Track t;
    t.build();
    EXPECT_EQ(t.bar->value(), 0.0f);
    EXPECT_EQ(t.count(t.lockers), 10);
    EXPECT_EQ(t.count(t.ticks), 0);
    EXPECT_EQ(t.pass->passItem(), 1);
}

// Coin and gem rewards have their own numbering: coin(1) is step 1 and gems(1) is step 2, while
// claim() takes the step itself. With step 1 due, both early claims must leave the store as it
// was. Then 100 coins become 200 and 50 gems become 80.
TEST(PassTrackTest, RewardsAreClaimedInOrderAndPayCoinsThenGems) {
    Track t;
    t.stored(20, 1);
    progressStore(t.h.engine()).writeInt("Coins", 100);
    progressStore(t.h.engine()).writeInt("Gems", 50);
    t.build();
    t.pass->claim(3);  // step 3 before step 2
    t.pass->gems(1);
    t.h.step();
    EXPECT_EQ(progressStore(t.h.engine()).readInt("PassItem1"), 1) << "nothing changed";
    EXPECT_EQ(progressStore(t.h.engine()).readInt("Coins"), 100);
    EXPECT_EQ(t.count(t.ticks), 0);

    t.pass->coin(1);
    EXPECT_EQ(progressStore(t.h.engine()).readInt("Coins"), 200);
    EXPECT_EQ(game::CoinText::Coin(t.h.engine()), 200);
    EXPECT_EQ(progressStore(t.h.engine()).readInt("PassItem1"), 2);
    t.pass->gems(1);
    EXPECT_EQ(progressStore(t.h.engine()).readInt("Gems"), 80);
    EXPECT_EQ(game::GemsText::Gems(t.h.engine()), 80);
    EXPECT_EQ(progressStore(t.h.engine()).readInt("PassItem1"), 3);
    // The pass now stands at step 3, so a repeated claim of step 1 must pay nothing and the coins
    // stay at 200.
    t.pass->coin(1);  // already claimed
    EXPECT_EQ(progressStore(t.h.engine()).readInt("Coins"), 200);
    // The claims reach the store within the call, but the ticks are checked only after another
    // frame.
    t.h.step();
    EXPECT_TRUE(t.ticks[0]->activeSelf());
    EXPECT_TRUE(t.ticks[1]->activeSelf());
    EXPECT_EQ(t.count(t.ticks), 2);
}

// The 1000 gems pay for exactly twenty boxes at 50, and at 5 points a box they bring the score to
// 100. One box alone, 5 points, opens no locker.
TEST(PassTrackTest, TwentyBoxesOpenEveryLockerAndTheBarFollowsTheScoreNextFrame) {
    Track t;
    progressStore(t.h.engine()).writeInt("Gems", 20 * 50);
    t.build();
    auto* shop = t.h.world().create("Shop")->add<game::Shop>();
    t.h.step();
    shop->BuyBox2();
    EXPECT_EQ(t.bar->value(), 0.0f);
    t.h.step();
    EXPECT_EQ(t.bar->value(), 5.0f);
    EXPECT_EQ(t.count(t.lockers), 10);
    // Counting starts at 1 because the first box was bought above.
    for (int i = 1; i < 20; ++i) shop->BuyBox2();
    t.h.step();
    EXPECT_EQ(progressStore(t.h.engine()).readInt("ScorePass1"), 100);
    EXPECT_EQ(t.count(t.lockers), 0);
    EXPECT_EQ(t.bar->value(), 100.0f);
    // Points past the end go on growing and reach the bar as they are.
    progressStore(t.h.engine()).writeInt("Gems", 50);
    // The twenty boxes used up the gems, so the 50 just written to the store pay for this one
    // alone, and the score goes from 100 to 105.
    shop->BuyBox2();
    t.h.step();
    EXPECT_EQ(t.bar->value(), 105.0f);
}

TEST(PassTrackTest, TheLastRewardGivesSkinTwentyAndEndsTheTrack) {
    Track t;
    t.stored(100, 10);
    t.build();
    t.pass->SkinPass();
    EXPECT_EQ(progressStore(t.h.engine()).readInt("PassItem1"), 11);
    // The key begins with a space. Without it the read would look under a different key and miss
    // the unlocked skin.
    EXPECT_EQ(progressStore(t.h.engine()).readInt(" LockSkin20"), 20);
    EXPECT_TRUE(t.skins->unlocked(20));
    EXPECT_TRUE(t.reveal->activeSelf());
    // This test stores no coins itself, so both reads use the same default of 100 and a missing
    // key compares equal to itself.
    int32_t coins = progressStore(t.h.engine()).readInt("Coins", 100);
    // Five coin rewards, four gem rewards and the skin make up the ten steps. At step 11 all of
    // them are behind, so repeating them must change neither the step nor the coins.
    for (int n = 1; n <= 5; ++n) t.pass->coin(n);
    for (int n = 1; n <= 4; ++n) t.pass->gems(n);
    t.pass->SkinPass();
    EXPECT_EQ(progressStore(t.h.engine()).readInt("PassItem1"), 11);
    EXPECT_EQ(progressStore(t.h.engine()).readInt("Coins", 100), coins);
    t.h.step();
    EXPECT_EQ(t.count(t.ticks), 10);
    EXPECT_EQ(t.count(t.lockers), 0);
}

// Step 11 says that all ten rewards are claimed, yet at 95 points only nine ticks show and the
// tenth locker stays up.
TEST(PassTrackTest, TheLastTickWaitsForAHundredPoints) {
    Track t;
    t.stored(95, 11);
    t.build();
    EXPECT_FALSE(t.ticks[9]->activeSelf());
    EXPECT_TRUE(t.lockers[9]->activeSelf());
    EXPECT_EQ(t.count(t.ticks), 9);
}

// The step must stay at 10 when the skin cannot be given; moving on to 11 would use up the reward
// without handing it over.
TEST(PassTrackTest, WithoutTheSkinScreenTheLastRewardWaits) {
    Track t;
    t.stored(100, 10);
    t.build(false);
    t.pass->SkinPass();
    EXPECT_EQ(progressStore(t.h.engine()).readInt("PassItem1"), 10);
    EXPECT_TRUE(t.h.logged("no skin screen", LogLevel::Warning));
}

TEST(PassTrackTest, TheTipComesBackTwoSecondsAfterItIsClosed) {
    vox::testing::Harness h;
    Object* window = h.world().create("TipWindow");
    // Hidden beforehand, so that finding it active after the first frame shows the component
    // opened it.
    window->setActive(false);
    auto* tip = h.world().create("PassTip")->add<game::betarimem>();
    tip->Window = window->handle();
    h.step();
    EXPECT_TRUE(window->activeSelf());
    tip->Close();
    EXPECT_FALSE(window->activeSelf());
    h.stepSeconds(1.9);
    EXPECT_FALSE(window->activeSelf());
    // Together with the 1.9 seconds above this makes 2.05, just past the two-second wait.
    h.stepSeconds(0.15);
    EXPECT_TRUE(window->activeSelf());
}

}  // namespace
