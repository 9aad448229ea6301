// The shop and the pass track of the shipped menu, as a player works them: a box bought, opened
// and counted, one gem short, the big gem pack at the price and one coin short, claims in order
// and behind their lockers, the last reward's skin shown over the pass, and the tip that returns.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/UiModule.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"
#include "game/shell/Toast.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;
using vox::testing::click;

namespace {

// Each test seeds the progress store, opens a screen through its menu slot and then compares what
// the store holds with what the screen shows. Seeding comes before open, so the menu loads with
// those values already in place.
struct ShopAndPassTest : ::testing::Test, voxtest::ShippedGame {
    // Relies on find passing over inactive objects, so a hidden panel counts as not shown even
    // though it still exists in the scene.
    bool shown(const std::string& name) { return h.find(name) != nullptr; }
    void store(const std::string& key, int32_t v) { progressStore(h.engine()).writeInt(key, v); }
    // The -1 default marks a key that was never written, which sets it apart from a stored 0.
    int32_t stored(const std::string& key) { return progressStore(h.engine()).readInt(key, -1); }
    // Returns void because the ASSERT macros leave the enclosing function with a plain return.
    void open(const std::string& slot, const std::string& screen) {
        ASSERT_TRUE(enterMenu());
        ASSERT_TRUE(click(h, slot));
        ASSERT_TRUE(shown(screen));
        h.stepSeconds(0.3);  // the window has popped up
    }
    int rewardsShown() {
        int n = 0;
        // rfind with position 0 can match only at the start of the name, so this is a prefix test.
        // activeInHierarchy also rules out rewards whose parent is hidden.
        for (Object* o : h.world().objects())
            if (o->name().rfind("Reward1_", 0) == 0 && o->activeInHierarchy()) ++n;
        return n;
    }
};

TEST_F(ShopAndPassTest, ABoxForItsLast25GemsOpensWithOneRewardAndCountsForThePass) {
    // Exactly the price of one box: 25 - 25 leaves 0, so the purchase must be allowed at equality.
    store("Gems", 25);
    open("ShopSlot", "ShopMenu");
    ASSERT_TRUE(click(h, "BuyBox1"));
    EXPECT_EQ(game::Toast::showing(), "Сундук куплен");
    EXPECT_EQ(stored("Gems"), 0);
    EXPECT_EQ(game::GemsText::Gems(h.engine()), 0);
    EXPECT_EQ(stored("ScorePass1"), 5);
    EXPECT_EQ(stored("OpenedBox"), 1);
    ASSERT_TRUE(shown("Box1Tap"));
    h.stepSeconds(0.3);
    ASSERT_TRUE(click(h, "Chest"));
    h.stepSeconds(0.5);
    EXPECT_EQ(rewardsShown(), 0) << "it shakes first";
    EXPECT_FALSE(shown("Take"));
    // 0.5 s and 0.6 s make 1.1 s since the tap on the chest; the reward has to appear between
    // those two checks.
    h.stepSeconds(0.6);
    EXPECT_EQ(rewardsShown(), 1);
    EXPECT_EQ(stored("UnopenedBox1"), 0);
    ASSERT_TRUE(shown("Take"));
    h.stepSeconds(0.5);
    ASSERT_TRUE(click(h, "Take"));
    EXPECT_FALSE(shown("Box1Tap"));
    EXPECT_EQ(rewardsShown(), 0);
    // The labels must agree with the stored counts: one opened box, and the 5 pass points it
    // earned.
    EXPECT_EQ(textOf("BoxesValue"), "1");
    EXPECT_EQ(textOf("PassScore"), "5");
}

TEST_F(ShopAndPassTest, OneGemShortOfABoxShowsThePanelAndChangesNothing) {
    store("Gems", 24);
    open("ShopSlot", "ShopMenu");
    ASSERT_TRUE(click(h, "BuyBox1"));
    EXPECT_TRUE(shown("NoCoins"));
    EXPECT_FALSE(shown("Box1Tap"));
    EXPECT_EQ(stored("Gems"), 24);
    // Still -1: the refused purchase never wrote a pass score at all.
    EXPECT_EQ(stored("ScorePass1"), -1);
    h.stepSeconds(1.75);
    EXPECT_FALSE(shown("NoCoins"));
}

TEST_F(ShopAndPassTest, TheBigGemPackCostsExactly888Coins) {
    store("Coins", 887);
    open("ShopSlot", "ShopMenu");
    ASSERT_TRUE(click(h, "BuyGems3"));
    EXPECT_TRUE(shown("NoCoins"));
    EXPECT_EQ(game::Toast::showing(), "") << "a refused purchase bought nothing";
    EXPECT_EQ(stored("Coins"), 887);
    // With no gems stored, a fresh game starts with 50, which the sum after the purchase builds
    // on.
    EXPECT_EQ(game::GemsText::Gems(h.engine()), 50);
    store("Coins", 888);
    // A new run on the same data folder, so the purchase starts from the stored 888 coins with the
    // shop opened afresh.
    restart();
    open("ShopSlot", "ShopMenu");
    ASSERT_TRUE(click(h, "BuyGems3"));
    EXPECT_EQ(game::Toast::showing(), "+444 кристаллов");
    EXPECT_EQ(stored("Coins"), 0);
    EXPECT_EQ(stored("Gems"), 50 + 444);
    // The labels are read after one more frame, once they have caught up with the wallet.
    h.step();
    EXPECT_EQ(textOf("CoinText"), "0");
    EXPECT_EQ(textOf("GemsText"), "494");
}

TEST_F(ShopAndPassTest, RewardsAreClaimedInOrderAndALockerKeepsItsRewardShut) {
    // Thirty points open the lockers up to step 3; step 4 needs 40.
    store("ScorePass1", 30);
    open("PassSlot", "PassScreen");
    EXPECT_FALSE(shown("Locker3"));
    EXPECT_TRUE(shown("Locker4"));
    // The click itself succeeds, since the button is there; the claim is what gets refused, so
    // PassItem1 stays unwritten.
    ASSERT_TRUE(click(h, "Claim3"));  // before step 2
    EXPECT_EQ(stored("PassItem1"), -1);
    ASSERT_TRUE(click(h, "Claim1"));
    // A fresh game's 100 coins plus the reward's 100.
    EXPECT_EQ(stored("Coins"), 200);
    EXPECT_EQ(game::Toast::showing(), "+100 монет");
    ASSERT_TRUE(click(h, "Claim2"));
    EXPECT_EQ(stored("Gems"), 80);
    EXPECT_EQ(game::Toast::showing(), "+30 кристаллов");
    ASSERT_TRUE(click(h, "Claim3"));
    EXPECT_EQ(stored("Coins"), 300);
    // PassItem1 holds the number of the next reward to claim: after 1, 2 and 3 it is 4.
    EXPECT_EQ(stored("PassItem1"), 4);
    ASSERT_TRUE(click(h, "Claim4"));  // behind its locker: 40 points needed
    // Step 4 is next in order here, so only its locker can be holding it back.
    EXPECT_EQ(stored("PassItem1"), 4);
    EXPECT_EQ(stored("Gems"), 80);
    h.step();
    for (int n = 1; n <= 3; ++n) {
        EXPECT_TRUE(shown("Galka" + std::to_string(n))) << n;
        EXPECT_FALSE(shown("Claim" + std::to_string(n)))
            << "claimed " << n << " still offers ЗАБРАТЬ";
    }
    EXPECT_FALSE(shown("Galka4"));
    EXPECT_TRUE(shown("Claim4"));
}

TEST_F(ShopAndPassTest, TheLastRewardRevealsSkinTwentyOverThePass) {
    store("ScorePass1", 100);
    // Rewards 1 to 9 count as claimed, which makes the tenth the next in order.
    store("PassItem1", 10);
    open("PassSlot", "PassScreen");
    EXPECT_FALSE(shown("Locker10"));
    ASSERT_TRUE(click(h, "Claim10"));
    EXPECT_EQ(stored("PassItem1"), 11);
    // The leading space is part of the key; without it the lookup would read a different entry and
    // give -1.
    EXPECT_EQ(stored(" LockSkin20"), 20);
    ASSERT_TRUE(shown("SkinReveal"));
    EXPECT_TRUE(shown("Reveal20"));
    // The reveal is drawn over the pass window, where the player is.
    auto entries = h.engine().module<UiModule>()->layout();
    // Gives an object's index in the layout, where a later entry is drawn over an earlier one.
    auto at = [&](const std::string& name) {
        return std::find_if(entries.begin(), entries.end(),
                            [&](const UiModule::Entry& e) { return e.object->name() == name; }) -
               entries.begin();
    };
    EXPECT_GT(at("SkinReveal"), at("PassWindow"));
    h.stepSeconds(0.5);
    ASSERT_TRUE(click(h, "Ok"));
    EXPECT_FALSE(shown("SkinReveal"));
    h.step();
    EXPECT_TRUE(shown("Galka10"));
}

TEST_F(ShopAndPassTest, TheTipComesBackTwoSecondsAfterItIsClosed) {
    open("PassSlot", "PassScreen");
    ASSERT_TRUE(shown("TipWindow"));
    ASSERT_TRUE(click(h, "CloseTip"));
    EXPECT_FALSE(shown("TipWindow"));
    // The two seconds plus a margin of 0.1 s, about six frames.
    h.stepSeconds(2.1);
    EXPECT_TRUE(shown("TipWindow"));
}

}  // namespace
