// The shop on a bare panel: box purchases at the price and one gem short, what a box gives (pass
// points, the box count, a box waiting to be opened), the gem packs at the price and one coin
// short, and a pass score that no pass track has read yet in this run of the game.
#include "game/economy/Shop.h"

#include <gtest/gtest.h>

#include "engine/audio/SoundSource.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/ui/Slider.h"
#include "game/economy/unLockPassItem.h"
#include "game/shell/CoinText.h"
#include "game/shell/GemsText.h"
#include "game/shell/RecordAccount.h"

using namespace vox;
using game::Shop;

namespace {

// A shop with its two box objects, the refusal notice and a sound source, but no pass track in the
// world. build() can run again after a restart: it creates the objects anew and replaces the
// pointers, so pointers taken from an earlier run must not be used.
struct ShopPanel {
    vox::testing::Harness h;
    Object* box1 = nullptr;
    Object* box2 = nullptr;
    Object* noCoins = nullptr;
    Object* menu = nullptr;
    Shop* shop = nullptr;
    SoundSource* fx = nullptr;

    // The wallet as the store holds it, then the panel's first frame.
    void build(int32_t coins, int32_t gems) {
        // The wallet is written before the shop exists, so the shop's first frame already finds
        // it.
        progressStore(h.engine()).writeInt("Coins", coins);
        progressStore(h.engine()).writeInt("Gems", gems);
        World& w = h.world();
        // The box objects and the notice are left as created, unlike the menu; the tests expect
        // the first frame to have hidden them unless a box is waiting.
        box1 = w.create("Box1Tap");
        box2 = w.create("Box2Tap");
        noCoins = w.create("NoCoins");
        menu = w.create("ShopMenu");
        menu->setActive(false);
        fx = w.create("ShopSounds")->add<SoundSource>();
        shop = w.create("Shop")->add<Shop>();
        shop->Box1Tap = box1->handle();
        shop->Box2Tap = box2->handle();
        shop->NoCoins = noCoins->handle();
        shop->ShopMenu = menu->handle();
        shop->myFx = fx;
        shop->clickFx = "purchase";
        h.step();
    }
    // A missing key reads as -1, which keeps "never written" apart from a balance spent down to 0.
    int32_t stored(const char* key) { return progressStore(h.engine()).readInt(key, -1); }
};

// Box 1 costs 25 gems and box 2 costs 50. Holding the exact price leaves 0 gems; one gem less must
// be refused with nothing taken. Coins play no part, so the 100 stay in both outcomes.
TEST(ShopTest, ABoxCostsItsPriceAndGivesPassPointsABoxCountAndABoxToOpen) {
    struct Case {
        const char* name;
        int box;
        int32_t gems;
        bool bought;
    };
    for (Case c :
         {Case{"box 1 at its price", 1, 25, true}, Case{"box 1 one gem short", 1, 24, false},
          Case{"box 2 at its price", 2, 50, true}, Case{"box 2 one gem short", 2, 49, false}}) {
        SCOPED_TRACE(c.name);
        // A fresh panel per case, so that no points, counts or waiting boxes carry over from the
        // previous one.
        ShopPanel s;
        s.build(100, c.gems);
        EXPECT_FALSE(s.box1->activeSelf());
        EXPECT_FALSE(s.box2->activeSelf());
        EXPECT_FALSE(s.noCoins->activeSelf());
        c.box == 1 ? s.shop->BuyBox1() : s.shop->BuyBox2();
        Object* tap = c.box == 1 ? s.box1 : s.box2;
        const char* order = c.box == 1 ? "UnopenedBox1" : "UnopenedBox2";
        if (c.bought) {
            EXPECT_EQ(game::GemsText::Gems(s.h.engine()), 0);
            EXPECT_EQ(s.stored("Gems"), 0);
            EXPECT_EQ(s.stored("ScorePass1"), 5);
            // The running values are compared as well as the stored ones, since a purchase has to
            // change both together.
            EXPECT_EQ(game::unLockPassItem::ScorePass(s.h.engine()), 5);
            EXPECT_EQ(s.stored("OpenedBox"), 1);
            EXPECT_EQ(game::RecordAccount::OpenedBox(s.h.engine()), 1);
            EXPECT_EQ(s.stored(order), 1);
            // No frame has passed since the purchase: the box to open must show within the call
            // itself.
            EXPECT_TRUE(tap->activeSelf());
            EXPECT_FALSE(s.noCoins->activeSelf());
            EXPECT_FALSE(s.fx->playing()) << "a box makes no sound";
        } else {
            EXPECT_TRUE(s.noCoins->activeSelf());
            EXPECT_FALSE(tap->activeSelf());
            EXPECT_EQ(s.stored("Gems"), c.gems);
            // Checking for the key is stricter than checking for a value: a refused purchase must
            // not even write a zero.
            EXPECT_FALSE(progressStore(s.h.engine()).contains("ScorePass1"));
            EXPECT_FALSE(progressStore(s.h.engine()).contains("OpenedBox"));
            EXPECT_FALSE(progressStore(s.h.engine()).contains(order));
            s.h.stepSeconds(1.6);
            EXPECT_TRUE(s.noCoins->activeSelf());
            // The notice is still up at 1.6 seconds and gone by 1.75, which pins its duration
            // between the two.
            s.h.stepSeconds(0.15);
            EXPECT_FALSE(s.noCoins->activeSelf());
        }
        EXPECT_EQ(s.stored("Coins"), 100);
    }
}

// The 7 gems held beforehand show that a pack adds to the balance instead of replacing it: 30 gems
// for 200 coins turn 1000 coins and 7 gems into 800 and 37.
TEST(ShopTest, GemPacksCostTheirPriceInCoins) {
    struct Case {
        const char* name;
        void (Shop::*buy)();
        int32_t coins;
        int32_t gems;  // what the pack gives; 0 when refused
    };
    for (Case c : {Case{"444 gems one coin short", &Shop::Buy444Gems, 887, 0},
                   Case{"444 gems at the price", &Shop::Buy444Gems, 888, 444},
                   Case{"222 gems one coin short", &Shop::Buy222Gems, 499, 0},
                   Case{"222 gems at the price", &Shop::Buy222Gems, 500, 222},
                   Case{"30 gems with coins to spare", &Shop::Buy30Gems, 1000, 30}}) {
        SCOPED_TRACE(c.name);
        ShopPanel s;
        s.build(c.coins, 7);
        (s.shop->*c.buy)();
        // The price follows from the gems expected. A refused case expects 0 gems and so a price
        // of 0, which makes the checks below demand an untouched wallet: 887 coins stay 887.
        int32_t price = c.gems == 444 ? 888 : c.gems == 222 ? 500 : c.gems == 30 ? 200 : 0;
        EXPECT_EQ(s.stored("Coins"), c.coins - price);
        EXPECT_EQ(game::CoinText::Coin(s.h.engine()), c.coins - price);
        EXPECT_EQ(s.stored("Gems"), 7 + c.gems);
        EXPECT_EQ(game::GemsText::Gems(s.h.engine()), 7 + c.gems);
        EXPECT_EQ(s.noCoins->activeSelf(), c.gems == 0);
        EXPECT_EQ(s.fx->playing(), c.gems != 0) << "the purchase sound";
    }
}

// Earlier progress is in the store, but nothing here has loaded it through a pass track. Adding to
// an unread running value of 0 would store 5 and lose the 50 points; the right sums are 50 + 5 and
// 10 + 1.
TEST(ShopTest, ABoxAddsToThePassPointsTheStoreHoldsEvenBeforeThePassTrackReadThem) {
    ShopPanel s;
    progressStore(s.h.engine()).writeInt("ScorePass1", 50);
    progressStore(s.h.engine()).writeInt("OpenedBox", 10);
    s.build(0, 25);
    s.shop->BuyBox1();
    EXPECT_EQ(s.stored("ScorePass1"), 55);
    EXPECT_EQ(s.stored("OpenedBox"), 11);
}

TEST(ShopTest, ABoxNotOpenedBeforeTheGameStoppedWaitsAtTheNextStart) {
    ShopPanel s;
    s.build(0, 50);
    s.shop->BuyBox2();
    s.h.restart();
    // This second build overwrites only the coins and gems. The waiting box 2 is still in the
    // store from before the restart, so it shows although the wallet is empty, while box 1 stays
    // hidden.
    s.build(0, 0);
    EXPECT_FALSE(s.box1->activeSelf());
    EXPECT_TRUE(s.box2->activeSelf());
}

}  // namespace
