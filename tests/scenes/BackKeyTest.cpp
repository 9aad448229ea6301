// The back key as a player on a phone expects it: it closes what lies on top, resumes a paused
// run and pauses a running one, and on the bare menu asks before it quits.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/store/ProgressStore.h"
#include "tests/scenes/MenuTestSupport.h"

using namespace vox;

namespace {

// Opens screens in the menu and in football, presses the back key and checks what is still shown
// and whether the engine was asked to quit. An object that is missing and one that is inactive
// both count as not shown, so a test asserts that a screen is open before it checks that back
// closed it. Each press is followed by a step, and a scene has to be loaded before the first one.
struct BackKeyTest : ::testing::Test, voxtest::ShippedGame {
    bool shown(const std::string& name) {
        Object* o = h.findAny(name);
        return o && o->activeInHierarchy();
    }
    void back() {
        vox::testing::pressKey(h, Key::Escape);
        h.step();
    }
};

struct MenuScreen {
    const char* button;  // what opens it
    const char* screen;  // what shows
    int backs;           // presses to close it (a focused text field takes the first)
};

TEST_F(BackKeyTest, BackClosesTheTopmostMenuScreenAndNeverQuits) {
    const MenuScreen screens[] = {
        {"SkinsSlot", "SkinScreen", 1},  {"AvatarsSlot", "AvatarScreen", 1},
        {"ShopSlot", "ShopMenu", 1},     {"PassSlot", "PassScreen", 1},
        {"PromoSlot", "PromoScreen", 2}, {"Quests", "QuestsScreen", 1},
    };
    ASSERT_TRUE(enterMenu());
    for (const MenuScreen& s : screens) {
        ASSERT_TRUE(vox::testing::click(h, s.button)) << s.button;
        h.step();
        ASSERT_TRUE(shown(s.screen)) << s.screen;
        // The count must be exact: a press too many would reach the bare menu and bring up
        // QuitAsk, which is checked below.
        for (int i = 0; i < s.backs; ++i) back();
        EXPECT_FALSE(shown(s.screen)) << s.screen << " stayed open";
        EXPECT_FALSE(shown("QuitAsk")) << s.screen;
        EXPECT_FALSE(h.engine().quitRequested()) << s.screen;
        EXPECT_EQ(scene(), "Menu");
    }
}

TEST_F(BackKeyTest, ABoxOnTopOfTheShopGoesFirstAndWaitsForTheNextVisit) {
    // Stored before the menu is entered, so that there are gems to pay for BuyBox1.
    progressStore(h.engine()).writeInt("Gems", 100);
    ASSERT_TRUE(enterMenu());
    ASSERT_TRUE(vox::testing::click(h, "ShopSlot"));
    h.step();
    ASSERT_TRUE(vox::testing::click(h, "BuyBox1"));
    h.step();
    ASSERT_TRUE(shown("Box1Tap"));
    back();
    EXPECT_FALSE(shown("Box1Tap"));
    EXPECT_TRUE(shown("ShopMenu")) << "the shop under the box closed with it";
    back();
    EXPECT_FALSE(shown("ShopMenu"));
    ASSERT_TRUE(vox::testing::click(h, "ShopSlot"));
    h.step();
    EXPECT_TRUE(shown("Box1Tap")) << "the bought box was lost";
    EXPECT_FALSE(h.engine().quitRequested());
}

TEST_F(BackKeyTest, OnTheBareMenuBackAsksAndASecondBackQuits) {
    ASSERT_TRUE(enterMenu());
    back();
    EXPECT_TRUE(shown("QuitAsk"));
    EXPECT_EQ(textOf("QuitAskTitle"), "Выйти из игры?");
    EXPECT_FALSE(h.engine().quitRequested());
    ASSERT_TRUE(vox::testing::click(h, "QuitNo"));
    h.step();
    EXPECT_FALSE(shown("QuitAsk"));
    EXPECT_FALSE(h.engine().quitRequested());
    // After a "no" the question starts afresh: the first press asks again and the second one
    // quits.
    back();
    back();
    EXPECT_TRUE(h.engine().quitRequested());

    // A quit is already requested in this run, so QuitYes needs a new one to prove anything.
    restart();
    ASSERT_TRUE(enterMenu());
    back();
    ASSERT_TRUE(vox::testing::click(h, "QuitYes"));
    h.step();
    EXPECT_TRUE(h.engine().quitRequested());
}

TEST_F(BackKeyTest, FootballPausesInPlayClosesItsOptionsAndLeavesFromItsTitle) {
    // loadScene gives a value that tests false on success, the reverse of enterMenu.
    ASSERT_FALSE(h.loadScene("Football"));
    h.step();
    for (const char* b : {"Play", "PlayBoard", "StartMatch", "PlayButton"}) {
        ASSERT_TRUE(vox::testing::click(h, b)) << b;
        h.step();
    }
    h.stepSeconds(0.5);
    back();
    EXPECT_TRUE(shown("PauseMenu"));
    EXPECT_EQ(h.time().timeScale, 0);
    back();
    EXPECT_FALSE(shown("PauseMenu"));
    // Any speed above zero counts as resumed; the test does not fix the match to one time scale.
    EXPECT_GT(h.time().timeScale, 0);
    ASSERT_TRUE(vox::testing::click(h, "SettingsButton"));
    h.step();
    ASSERT_TRUE(shown("SettingMenu"));
    back();
    EXPECT_FALSE(shown("SettingMenu"));
    EXPECT_GT(h.time().timeScale, 0);
    EXPECT_EQ(scene(), "Football");

    // After the restart no match is started, so the same key leaves the scene where it paused
    // before.
    restart();
    ASSERT_FALSE(h.loadScene("Football"));
    h.step();
    back();
    h.step();
    EXPECT_EQ(scene(), "Menu");
}

}  // namespace
