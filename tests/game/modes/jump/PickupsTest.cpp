// Coins, gems and the reward labels: what they pay into the wallet, and that it is stored.
#include <gtest/gtest.h>

#include <limits>
#include <set>

#include "engine/core/Contact.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Text.h"
#include "game/modes/jump/Coins.h"
#include "game/modes/jump/Gems.h"
#include "game/modes/jump/PickupEvent.h"
#include "game/modes/jump/RandomDropMonets.h"
#include "game/modes/jump/RandomMonetsBig.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"

using namespace vox;
using namespace game;

namespace {

struct PickupsTest : ::testing::Test {
    vox::testing::Harness h;
    // Contacts are made by hand and passed straight to the handlers, so these tests need no
    // colliders and no physics. Just the tag and the trigger flag are filled in.
    static Contact touchedBy(const std::string& tag) {
        Contact c;
        c.otherTag = tag;
        c.trigger = true;
        return c;
    }
};

TEST_F(PickupsTest, CoinPaysOneOnceAndGoes) {
    Object* coin = h.world().create("Coin");
    auto* c = coin->add<Coins>();
    // A handle reads as empty once its object is gone, where the plain pointer would dangle.
    ObjectHandle coinH = coin->handle();
    h.step();
    c->onTriggerBegin(touchedBy("Player"));
    c->onTriggerBegin(touchedBy("Player"));  // a second contact before the coin is gone
    // A new wallet holds 100 coins, so 101 means that the first contact paid and the second did
    // not.
    EXPECT_EQ(CoinText::Coin(h.engine()), 101);
    EXPECT_EQ(progressStore(h.engine()).readInt("Coins", -1), 101);
    // The coin leaves the world with the next frame, not inside the handler. That is why a second
    // contact can still reach it and must be ignored.
    h.step();
    EXPECT_FALSE(coinH.get());
}

TEST_F(PickupsTest, GemPaysTwoAndGoes) {
    Object* gem = h.world().create("Gem");
    auto* g = gem->add<Gems>();
    h.step();
    g->onTriggerBegin(touchedBy("Player"));
    // A new wallet holds 50 gems, and one gem adds 2.
    EXPECT_EQ(GemsText::Gems(h.engine()), 52);
    EXPECT_EQ(progressStore(h.engine()).readInt("Gems", -1), 52);
}

TEST_F(PickupsTest, OtherTagsTakeNothing) {
    Object* coin = h.world().create("Coin");
    auto* c = coin->add<Coins>();
    auto* g = h.world().create("Gem")->add<Gems>();
    h.step();
    // The lower-case "player" shows that the tag is compared with its case.
    for (const char* tag : {"Enemy", "Ground", "Coin", "player"}) {
        c->onTriggerBegin(touchedBy(tag));
        g->onTriggerBegin(touchedBy(tag));
    }
    h.step();
    EXPECT_EQ(CoinText::Coin(h.engine()), 100);
    EXPECT_EQ(GemsText::Gems(h.engine()), 50);
    // A refused touch must not even write the unchanged balance.
    EXPECT_FALSE(progressStore(h.engine()).contains("Coins"));
    EXPECT_TRUE(coin->handle().get());
}

TEST_F(PickupsTest, ACoinOnAFullWalletHoldsAtTheTop) {
    // One more coin on top of the largest 32-bit value would overflow, so the sum has to stop
    // there.
    progressStore(h.engine()).writeInt("Coins", std::numeric_limits<int32_t>::max());
    auto* c = h.world().create("Coin")->add<Coins>();
    h.step();
    c->onTriggerBegin(touchedBy("Player"));
    EXPECT_EQ(CoinText::Coin(h.engine()), std::numeric_limits<int32_t>::max());
}

TEST_F(PickupsTest, AnEventPickupRaisesItsBindingsOnceAndGoes) {
    auto* label = h.world().create("Label")->add<Text>();
    Object* chest = h.world().create("Chest");
    auto* pickup = chest->add<PickupEvent>();
    // The binding calls SetText("x12") on the label, which makes each raise of the event visible
    // as text.
    OpBinding show;
    show.target = label->objectHandle();
    show.op = "SetText";
    show.hasArg = true;
    show.arg = OpArg::ofString("x12");
    pickup->onPickedUp.bindings = {show};
    h.step();
    pickup->onTriggerBegin(touchedBy("Enemy"));
    EXPECT_EQ(label->text(), "");
    pickup->onTriggerBegin(touchedBy("Player"));
    EXPECT_EQ(label->text(), "x12");
    // Emptied so that a second raise would show up as "x12" again.
    label->setText("");
    pickup->onTriggerBegin(touchedBy("Player"));
    EXPECT_EQ(label->text(), "");
    ObjectHandle gone = chest->handle();
    h.step();
    EXPECT_FALSE(gone.get());
}

template <class Label>
void expectRewardRange(int lowest, int highest) {
    vox::testing::Harness h;
    Object* o = h.world().create("Reward");
    auto* text = o->add<Text>();
    auto* label = o->add<Label>();
    label->RandomMonets = text;
    std::set<int> seen;
    // With even draws from the 65 values of the big label, the chance that 2000 draws miss a given
    // end is (64/65)^2000, about 3 in 10^14, so both ends can be expected exactly.
    for (int i = 0; i < 2000; ++i) seen.insert(label->GetRandomReward());
    EXPECT_EQ(*seen.begin(), lowest);
    EXPECT_EQ(*seen.rbegin(), highest);

    label->GeneretMonets();
    // The draw is random, so the amount is taken from the wallet's rise above its first 100; label
    // and store must then agree with it.
    int paid = CoinText::Coin(h.engine()) - 100;
    EXPECT_GE(paid, lowest);
    EXPECT_LE(paid, highest);
    EXPECT_EQ(text->text(), "x" + std::to_string(paid));
    EXPECT_EQ(progressStore(h.engine()).readInt("Coins", -1), CoinText::Coin(h.engine()));
}

TEST(RewardLabels, SmallDrawsTenToThirtyFour) {
    expectRewardRange<RandomDropMonets>(10, 34);
}
TEST(RewardLabels, BigDrawsThirtyFiveToNinetyNine) {
    expectRewardRange<RandomMonetsBig>(35, 99);
}

}  // namespace
