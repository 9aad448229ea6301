// A game controller as a desktop player uses one: the d-pad walks the menus and A presses, B goes
// back, Start pauses; in the modes the stick or d-pad moves and A jumps (B kicks in football).
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/input/Pad.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiModule.h"
#include "game/modes/football/GameController.h"
#include "game/voice/HandControl.h"
#include "tests/scenes/MenuTestSupport.h"
#include "tests/support/OfferSeen.h"

using namespace vox;

namespace {

struct GamepadTest : ::testing::Test, voxtest::ShippedGame {
    bool shown(const std::string& name) {
        Object* o = h.findAny(name);
        return o && o->activeInHierarchy();
    }
    void pad(PadButton b) {
        vox::testing::pressPad(h, b);
        h.step();
    }
    Object* focused() { return h.engine().module<UiModule>()->padFocus(); }
};

TEST_F(GamepadTest, TheDPadWalksTheMenuAPressesAndBGoesBack) {
    ASSERT_TRUE(enterMenu());
    pad(PadButton::Down);
    ASSERT_TRUE(focused()) << "the first press focuses nothing";
    EXPECT_TRUE(focused()->get<Button>());
    // Down to the bottom row, then left along it until the dock (skins … promo) has the focus.
    for (int i = 0; i < 6; ++i) pad(PadButton::Down);
    std::string before;
    for (int i = 0;
         i < 8 && focused() && focused()->parent() && focused()->parent()->name() != "Dock"; ++i) {
        before = focused()->name();
        pad(PadButton::Left);
        ASSERT_NE(focused()->name(), before) << "left went nowhere";
    }
    ASSERT_TRUE(focused() && focused()->parent());
    ASSERT_EQ(focused()->parent()->name(), "Dock") << focused()->name();
    pad(PadButton::A);
    const char* screens[] = {"SkinScreen", "AvatarScreen", "ShopMenu", "PassScreen", "PromoScreen"};
    int open = 0;
    for (const char* s : screens) open += shown(s) ? 1 : 0;
    ASSERT_EQ(open, 1) << "A pressed " << focused()->name();
    pad(PadButton::B);
    open = 0;
    for (const char* s : screens) open += shown(s) ? 1 : 0;
    EXPECT_EQ(open, 0) << "B left the screen open";
    pad(PadButton::B);
    EXPECT_TRUE(shown("QuitAsk"));
    EXPECT_FALSE(h.engine().quitRequested());
}

TEST_F(GamepadTest, FootballRunsOnTheStickJumpsOnAAndPausesOnStart) {
    ASSERT_FALSE(h.loadScene("Football"));
    h.step();
    for (const char* b : {"Play", "PlayBoard", "StartMatch", "PlayButton"}) {
        ASSERT_TRUE(vox::testing::click(h, b)) << b;
        h.step();
    }
    ASSERT_TRUE(h.stepUntil([&] { return !game::GameController::Instance()->Scored(); }, 3));
    Object* player = h.find("Player");
    const float ground = player->position().y;
    pad(PadButton::A);
    h.stepSeconds(0.2);
    EXPECT_GT(player->position().y, ground + 0.5f) << "A did not jump";
    h.stepSeconds(1.2);
    // The computer plays on meanwhile: after a goal of its own, play waits for the kick-off.
    ASSERT_TRUE(h.stepUntil([&] { return !game::GameController::Instance()->Scored(); }, 3));
    const float x0 = player->position().x;
    vox::testing::holdStick(h, {-1, 0});  // towards the computer's goal: the player starts right
    h.stepSeconds(0.5);
    EXPECT_LT(player->position().x, x0 - 1) << "the stick did not run";
    vox::testing::holdStick(h, {0, 0});
    pad(PadButton::B);  // a kick, not a pause
    EXPECT_FALSE(shown("PauseMenu"));
    pad(PadButton::Start);
    EXPECT_TRUE(shown("PauseMenu"));
    pad(PadButton::Start);
    EXPECT_FALSE(shown("PauseMenu"));
}

TEST_F(GamepadTest, InTheVoiceJumpTheStickWalksAndStartPauses) {
    voxtest::offerSeen(h.engine());
    ASSERT_FALSE(h.loadScene("Game"));
    h.stepSeconds(1.5);
    Object* player = h.find("PlayerSprite");
    ASSERT_TRUE(player);
    const float x0 = player->position().x;
    vox::testing::holdStick(h, {1, 0});
    h.stepSeconds(1);
    EXPECT_TRUE(game::HandControl::enabled(h.engine()));
    EXPECT_GT(player->position().x, x0 + 0.5f) << "the stick did not walk";
    vox::testing::holdStick(h, {0, 0});
    pad(PadButton::Start);
    EXPECT_TRUE(shown("PauseMenu"));
    EXPECT_EQ(h.time().timeScale, 0);
    pad(PadButton::B);  // on the pause panel B is back: it resumes
    EXPECT_FALSE(shown("PauseMenu"));
}

TEST_F(GamepadTest, TheSkaterJumpsOnA) {
    ASSERT_FALSE(h.loadScene("Skate"));
    h.stepSeconds(1);
    Object* skater = h.find("Skater");
    ASSERT_TRUE(skater);
    const float ground = skater->position().y;
    pad(PadButton::A);
    h.stepSeconds(0.2);
    EXPECT_GT(skater->position().y, ground + 0.3f);
}

}  // namespace
