// Skin ownership on a bare skin screen: the lock markers a fresh player sees, the purchase of
// skin 7 at the price and one gem short, marks that hold another number, and the pass grants.
#include "game/economy/unLockCharacter.h"

#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "game/shell/GemsText.h"

using namespace vox;
using game::unLockCharacter;

namespace {

// Sets up a world holding the unlock component and the objects it switches, then checks purchases
// and grants through what is shown and what is stored. A test writes its marks and gems through
// `store()`, calls `build()`, acts on `unlock` and steps a frame before it looks at the markers. A
// skin counts as owned when its own number is stored under its key, and the markers follow that
// state. Each screen has its own harness, so a loop that makes a new one per case starts with a
// store untouched by the previous case.
struct SkinScreen {
    vox::testing::Harness h;
    // Indexed from zero while skins count from one: skin 7 has its marker in `locks[6]`.
    std::array<Object*, 21> locks{};
    Object* buy = nullptr;
    Object* noCoins = nullptr;
    Object* boxDrop = nullptr;
    Object* reveal7 = nullptr;
    Object* reveal8 = nullptr;
    // The reveal for skin 20 goes into the field `unLock9`; the number in that field is not the
    // skin's number.
    Object* reveal20 = nullptr;
    unLockCharacter* unlock = nullptr;

    // Marks and gems stored before the screen starts; `start` runs its first frame.
    void build() {
        World& w = h.world();
        unlock = w.create("SkinUnlock")->add<unLockCharacter>();
        for (int n = 1; n <= 21; ++n) {
            locks[size_t(n - 1)] = w.create("Lock" + std::to_string(n));
            // Hidden beforehand, so a marker seen after the first frame was switched on by the
            // component.
            locks[size_t(n - 1)]->setActive(false);
            unlock->Lock[size_t(n - 1)] = locks[size_t(n - 1)]->handle();
        }
        buy = w.create("BuyBth");
        buy->setActive(false);
        // Unlike the markers and the buy control, `NoCoins`, `BoxDrop` and `unLock7` are not
        // switched off here, yet the tests expect them hidden once the first frame has run.
        noCoins = w.create("NoCoins");
        boxDrop = w.create("BoxDrop");
        reveal7 = w.create("unLock7");
        reveal8 = w.create("unLock8");
        reveal20 = w.create("unLock9");
        reveal8->setActive(false);
        reveal20->setActive(false);
        unlock->BuyBth = buy->handle();
        unlock->NoCoins = noCoins->handle();
        unlock->BoxDrop = boxDrop->handle();
        unlock->unLock7 = reveal7->handle();
        unlock->unLock8 = reveal8->handle();
        unlock->unLock9 = reveal20->handle();
        h.step();
    }
    // Adds one per active marker, so the result is 21 less the skins owned: 20 for a new player,
    // 19 after one unlock.
    int shownLocks() const {
        int n = 0;
        for (Object* l : locks) n += l->activeSelf();
        return n;
    }
    ProgressStore& store() { return progressStore(h.engine()); }
};

TEST(SkinUnlockTest, AFreshInstallShowsEveryLockAndTheBuyControl) {
    SkinScreen s;
    s.build();
    // Skin 1, worn from the start, is the player's own; every other skin is locked.
    EXPECT_EQ(s.shownLocks(), 20);
    EXPECT_TRUE(s.buy->activeSelf());
    EXPECT_FALSE(s.boxDrop->activeSelf());
    EXPECT_FALSE(s.reveal7->activeSelf());
    EXPECT_FALSE(s.noCoins->activeSelf());
    EXPECT_TRUE(s.unlock->unlocked(1));
    for (int n = 2; n <= 21; ++n) EXPECT_FALSE(s.unlock->unlocked(n)) << n;
}

TEST(SkinUnlockTest, SkinSevenCostsExactly222Gems) {
    struct Case {
        int32_t gems;
        bool bought;
    };
    // The exact price, one gem below it, and a large balance that must drop by the price alone:
    // 5000 - 222 = 4778.
    for (Case c : {Case{222, true}, Case{221, false}, Case{5000, true}}) {
        SCOPED_TRACE(c.gems);
        SkinScreen s;
        s.store().writeInt("Gems", c.gems);
        s.build();
        s.unlock->selectNumbered(7);
        s.h.step();
        ProgressStore& st = s.store();
        if (c.bought) {
            EXPECT_EQ(game::GemsText::Gems(s.h.engine()), c.gems - 222);
            EXPECT_EQ(st.readInt("Gems"), c.gems - 222);
            EXPECT_EQ(st.readInt(" LockSkin7"), 7);
            // A purchase stores 2 for the buy control. After a refusal `buyButton()` gives 1 with
            // no key stored.
            EXPECT_EQ(st.readInt(" BuyButton"), 2);
            EXPECT_TRUE(s.unlock->unlocked(7));
            EXPECT_FALSE(s.locks[6]->activeSelf());
            EXPECT_FALSE(s.buy->activeSelf());
            EXPECT_TRUE(s.boxDrop->activeSelf());
            EXPECT_TRUE(s.reveal7->activeSelf());
            EXPECT_FALSE(s.noCoins->activeSelf());
            EXPECT_EQ(s.shownLocks(), 19);
        } else {
            EXPECT_TRUE(s.noCoins->activeSelf());
            EXPECT_EQ(game::GemsText::Gems(s.h.engine()), c.gems);
            EXPECT_EQ(st.readInt("Gems"), c.gems);
            // `contains` tells a key that was not written from one holding 0, which `readInt`
            // alone could not.
            EXPECT_FALSE(st.contains(" LockSkin7"));
            EXPECT_FALSE(st.contains(" BuyButton"));
            EXPECT_EQ(s.unlock->buyButton(), 1);
            EXPECT_TRUE(s.buy->activeSelf());
            EXPECT_FALSE(s.boxDrop->activeSelf());
            // 1.6 s and then 0.15 s make 1.75 s, so the two checks fall on either side of the 1.7
            // s limit.
            s.h.stepSeconds(1.6);
            EXPECT_TRUE(s.noCoins->activeSelf()) << "the panel stays up for 1.7 s";
            s.h.stepSeconds(0.15);
            EXPECT_FALSE(s.noCoins->activeSelf());
            EXPECT_EQ(s.shownLocks(), 20);
        }
    }
}

TEST(SkinUnlockTest, OnlyTheSkinsOwnNumberUnlocksIt) {
    SkinScreen s;
    s.store().writeInt(" LockSkin3", 5);  // another skin's number
    s.store().writeInt("LockSkin4", 4);   // the key without its leading blank
    s.store().writeInt(" LockSkin9", 9);
    s.build();
    // Indexes 2, 3 and 8 are skins 3, 4 and 9. Skin 9 alone holds its own number under the right
    // key, which leaves 20 - 1 = 19 markers.
    EXPECT_TRUE(s.locks[2]->activeSelf());
    EXPECT_TRUE(s.locks[3]->activeSelf());
    EXPECT_FALSE(s.locks[8]->activeSelf());
    EXPECT_EQ(s.shownLocks(), 19);
}

TEST(SkinUnlockTest, FreeSkinsAndPassGrantsUnlockWithoutCharging) {
    SkinScreen s;
    // A small balance that is not zero: a charge of even one gem would show in the final check for
    // 3.
    s.store().writeInt("Gems", 3);
    s.build();
    s.unlock->selectNumbered(12);
    EXPECT_EQ(s.store().readInt(" LockSkin12"), 12);
    EXPECT_TRUE(s.locks[11]->activeSelf()) << "the marker goes in the next frame";
    s.h.step();
    EXPECT_FALSE(s.locks[11]->activeSelf());
    EXPECT_FALSE(s.boxDrop->activeSelf()) << "a free unlock shows nothing";

    // The pass track's last reward: skin 20, with its reveal.
    s.unlock->passskingiveMorvash();
    s.h.step();
    EXPECT_EQ(s.store().readInt(" LockSkin20"), 20);
    EXPECT_FALSE(s.locks[19]->activeSelf());
    EXPECT_TRUE(s.boxDrop->activeSelf());
    EXPECT_TRUE(s.reveal20->activeSelf());
    s.unlock->passskinguve();
    s.h.step();
    EXPECT_EQ(s.store().readInt(" LockSkin8"), 8);
    EXPECT_TRUE(s.reveal8->activeSelf());
    EXPECT_EQ(game::GemsText::Gems(s.h.engine()), 3);
    // Skins 12, 20 and 8 were unlocked on top of skin 1: 20 - 3 = 17.
    EXPECT_EQ(s.shownLocks(), 17);
}

}  // namespace
