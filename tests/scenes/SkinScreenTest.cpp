// The skin screen and the avatar panel of the shipped menu, as a player works them: the locks of a
// fresh install, the purchase of skin 7, taking a free skin, a locked skin the player cannot put
// on, the chosen skin in the voice jump, the turning preview, the companion and the avatar.
#include <gtest/gtest.h>

#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "game/economy/AvatrsManager.h"
#include "game/economy/ModelYaw.h"
#include "game/shell/GemsText.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;
using vox::testing::click;

namespace {

struct SkinScreenTest : ::testing::Test, voxtest::ShippedGame {
    bool shown(const std::string& name) { return h.find(name) != nullptr; }
    // The menu with the skin screen opened from the dock.
    void openSkins() {
        ASSERT_TRUE(enterMenu());
        ASSERT_TRUE(click(h, "SkinsSlot"));
        ASSERT_TRUE(shown("SkinScreen"));
        h.stepSeconds(0.3);  // the window has popped up
    }
    int32_t chosen(int key = 1) {
        return progressStore(h.engine()).readInt("selectSkin" + std::to_string(key), 1);
    }
    void store(const std::string& key, int32_t v) { progressStore(h.engine()).writeInt(key, v); }
};

TEST_F(SkinScreenTest, AFreshInstallShowsEveryLockTheBuyControlAndTheHintForFiveSeconds) {
    ASSERT_TRUE(enterMenu());
    EXPECT_FALSE(shown("SkinScreen"));
    ASSERT_TRUE(click(h, "SkinsSlot"));
    // Skin 1 is worn from the start, so it is the player's: no lock, no "ВЗЯТЬ".
    h.step();
    EXPECT_FALSE(shown("Lock1"));
    EXPECT_EQ(progressStore(h.engine()).readInt(" LockSkin1"), 1);
    for (int n = 2; n <= 21; ++n) EXPECT_TRUE(shown("Lock" + std::to_string(n))) << n;
    EXPECT_TRUE(shown("BuyBth"));
    EXPECT_TRUE(shown("Front1")) << "a new player wears skin 1";
    EXPECT_TRUE(shown("Tutorial"));
    h.stepSeconds(4.8);
    EXPECT_TRUE(shown("Tutorial"));
    h.stepSeconds(0.3);
    EXPECT_FALSE(shown("Tutorial"));
    ASSERT_TRUE(click(h, "Close"));
    EXPECT_FALSE(shown("SkinScreen"));
    EXPECT_TRUE(shown("VoiceJumpPlay"));
}

TEST_F(SkinScreenTest, TheBuyButtonSellsSkinSevenFor222Gems) {
    store("Gems", 222);
    openSkins();
    ASSERT_TRUE(click(h, "BuyBth"));
    EXPECT_EQ(game::GemsText::Gems(h.engine()), 0);
    EXPECT_EQ(progressStore(h.engine()).readInt("Gems"), 0);
    EXPECT_TRUE(shown("SkinReveal"));
    EXPECT_TRUE(shown("Reveal7"));
    EXPECT_FALSE(shown("BuyBth"));
    EXPECT_FALSE(shown("Lock7"));
    h.step();
    EXPECT_EQ(textOf("GemsText"), "0");
    ASSERT_TRUE(click(h, "Ok"));
    EXPECT_FALSE(shown("SkinReveal"));
    EXPECT_FALSE(shown("Reveal7"));
    // Now it can be put on.
    ASSERT_TRUE(click(h, "SkinTile7"));
    EXPECT_EQ(chosen(21), 7);
    EXPECT_TRUE(shown("Front7"));

    // Another run of the game keeps it.
    restart();
    openSkins();
    EXPECT_FALSE(shown("BuyBth"));
    EXPECT_FALSE(shown("Lock7"));
    EXPECT_FALSE(shown("SkinReveal"));
}

TEST_F(SkinScreenTest, OneGemShortShowsThePanelForASecondAndAHalfAndChangesNothing) {
    store("Gems", 221);
    openSkins();
    ASSERT_TRUE(click(h, "BuyBth"));
    EXPECT_TRUE(shown("NoGems"));
    EXPECT_FALSE(shown("SkinReveal"));
    h.stepSeconds(1.5);
    EXPECT_TRUE(shown("NoGems"));
    h.stepSeconds(0.25);
    EXPECT_FALSE(shown("NoGems"));
    EXPECT_EQ(progressStore(h.engine()).readInt("Gems"), 221);
    EXPECT_FALSE(progressStore(h.engine()).contains(" LockSkin7"));
    EXPECT_TRUE(shown("BuyBth"));
}

TEST_F(SkinScreenTest, AFreeSkinIsTakenAndPutOnButALockedOneCannotBe) {
    openSkins();
    ASSERT_TRUE(click(h, "SkinTile5"));  // under its lock
    EXPECT_EQ(chosen(), 1);
    EXPECT_TRUE(shown("Front1"));

    ASSERT_TRUE(click(h, "Lock2"));  // "ВЗЯТЬ"
    EXPECT_EQ(progressStore(h.engine()).readInt(" LockSkin2"), 2);
    for (int n = 1; n <= 21; ++n) EXPECT_EQ(chosen(n), 2) << n;
    EXPECT_FALSE(shown("Lock2"));
    EXPECT_TRUE(shown("Front2"));
    EXPECT_FALSE(shown("Front1"));
    EXPECT_TRUE(shown("Name2"));
    EXPECT_TRUE(shown("Mark2"));
    EXPECT_FALSE(shown("Mark1"));
}

TEST_F(SkinScreenTest, TheChosenSkinIsWhatThePlayerRunsWith) {
    // A skin is owned when its key holds its own number, so this stands in for a purchase.
    store(" LockSkin12", 12);
    openSkins();
    EXPECT_FALSE(shown("Lock12"));
    ASSERT_TRUE(click(h, "SkinTile12"));
    for (int n = 1; n <= 21; ++n) EXPECT_EQ(chosen(n), 12) << n;
    ASSERT_TRUE(click(h, "Close"));
    ASSERT_TRUE(click(h, "VoiceJumpPlay"));
    h.step();
    ASSERT_EQ(scene(), "Game");
    // Every mode with the character wears it.
    for (const char* mode : {"Game", "GameScene", "Skate"}) {
        SCOPED_TRACE(mode);
        // loadScene() gives a true value when loading fails, hence ASSERT_FALSE.
        ASSERT_FALSE(h.loadScene(mode));
        h.step();
        Object* worn = h.find("Skin12");
        ASSERT_NE(worn, nullptr);
        EXPECT_FALSE(shown("Skin1"));
        Object* o = worn;
        while (o->parent() && !o->compareTag("Player")) o = o->parent();
        // The climb stops at the first object tagged Player or at the root. If no ancestor has the
        // tag, o is the root and this check fails.
        EXPECT_TRUE(o->compareTag("Player")) << "the skin sits on the player";
    }
}

TEST_F(SkinScreenTest, DraggingTheModelTurnsItAndTheCompanionCanBeChanged) {
    openSkins();
    auto* yaw = h.component<game::ModelYaw>("SkinModel");
    ASSERT_NE(yaw, nullptr);
    Vec2 c = vox::testing::pressPointOf(h, "SkinModel");
    vox::testing::drag(h, c, c + Vec2{-120, 0}, 6);
    EXPECT_NEAR(yaw->yaw(), 120.0f, 1e-3);
    EXPECT_TRUE(shown("Back1")) << "turned away, the back of skin 1 shows";
    EXPECT_FALSE(shown("Front1"));

    EXPECT_TRUE(shown("Companion1"));
    ASSERT_TRUE(click(h, "Puppy"));
    EXPECT_FALSE(shown("Companion1"));
    EXPECT_TRUE(shown("Companion2"));
    EXPECT_EQ(progressStore(h.engine()).readInt("SelectedCharacter"), 2);
}

TEST_F(SkinScreenTest, TheAvatarChosenOnThePanelShowsInThePlayerPanel) {
    ASSERT_TRUE(enterMenu());
    auto* profile = h.component<game::AvatrsManager>("Avatar");
    ASSERT_NE(profile, nullptr);
    EXPECT_TRUE(profile->Avatar[0].get()->activeSelf());
    ASSERT_TRUE(click(h, "Avatar"));  // the avatar in the player panel opens the panel
    ASSERT_TRUE(shown("AvatarScreen"));
    h.stepSeconds(0.3);
    ASSERT_TRUE(click(h, "Pick9"));
    for (int n = 1; n <= 12; ++n)
        EXPECT_EQ(progressStore(h.engine()).readInt("selectAvatar" + std::to_string(n)), 9) << n;
    h.step();
    EXPECT_TRUE(profile->Avatar[8].get()->activeSelf());
    EXPECT_FALSE(profile->Avatar[0].get()->activeSelf());
    ASSERT_TRUE(click(h, "Close"));
    EXPECT_FALSE(shown("AvatarScreen"));

    restart();
    ASSERT_TRUE(enterMenu());
    profile = h.component<game::AvatrsManager>("Avatar");
    EXPECT_TRUE(profile->Avatar[8].get()->activeSelf());
}

}  // namespace
