// The shipped "Football" scene as a player goes through it: the opening screen, the teams board
// and players screen, the match under its overlay, the options menu, the result with its reward,
// and the way back to the menu.
#include <gtest/gtest.h>

#include <map>

#include <set>

#include "engine/input/InputModule.h"
#include "engine/input/Key.h"
#include "engine/render/RenderModule.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiModule.h"
#include "game/modes/football/GameController.h"
#include "game/modes/football/TeamSpritesHolder.h"
#include "game/modes/football/UIManager.h"
#include "tests/scenes/MenuTestSupport.h"
#include "tests/support/FootballAttacker.h"

using namespace vox;
using game::GameController;
using game::UIManager;

namespace {

// Each press is followed by a frame, so a test can name the buttons in the order a player meets
// them. The shared harness and the text and scene lookups come from ShippedGame.
struct FootballSceneTest : ::testing::Test, voxtest::ShippedGame {
    void enter() {
        // loadScene returns an error when it fails, so an empty result means success.
        ASSERT_FALSE(h.loadScene("Football")) << "the Football scene did not load";
        h.step();
    }
    // The frame after the click lets the next press find what this one opened. A failed click ends
    // only this helper, so the test goes on and later checks may fail as well.
    void press(const std::string& name) {
        ASSERT_TRUE(vox::testing::click(h, name)) << name;
        h.step();
    }
    // A hidden object counts as not found here. Tests that need one while it is hidden, such as
    // Result, use findAny.
    bool shown(const std::string& name) { return h.find(name) != nullptr; }
    // From the opening screen through the teams board and the players screen to the overlay.
    void toOverlay() {
        press("Play");
        press("PlayBoard");
        press("StartMatch");
    }
    // ... and ▶: the match under way.
    void intoMatch() {
        toOverlay();
        press("PlayButton");
    }
    // With nothing stored yet the balance reads as 100, the figure the reward checks compare with.
    int storedCoins() { return progressStore(h.engine()).readInt("Coins", 100); }
    // Dereferences the instance unchecked, so the Football scene must be loaded first.
    GameController& match() { return *GameController::Instance(); }
};

TEST_F(FootballSceneTest, FromTheOpeningScreenIntoAMatch) {
    enter();
    EXPECT_TRUE(shown("Opening"));
    EXPECT_EQ(textOf("TimeText"), "90");
    press("Play");
    EXPECT_FALSE(shown("Opening"));
    EXPECT_TRUE(shown("TeamsBoard"));
    press("PlayBoard");
    EXPECT_TRUE(shown("Team"));
    press("StartMatch");
    EXPECT_FALSE(shown("Team"));
    EXPECT_TRUE(shown("BlackImage"));
    press("PlayButton");
    EXPECT_FALSE(shown("BlackImage"));
    EXPECT_TRUE(shown("Layout1"));
    EXPECT_FALSE(shown("Layout2"));
    EXPECT_EQ(textOf("MatchScore"), "0 : 0");
    // A little over one second, so exactly one tick has passed: 90 becomes 89.
    h.stepSeconds(1.1);
    EXPECT_EQ(textOf("TimeText"), "89");

    // The options menu pauses, and its control page switches the layout.
    press("SettingsButton");
    // Only game time stops: the buttons of the menu must still answer while the scale is 0.
    EXPECT_EQ(h.time().timeScale, 0);
    press("Controls");
    press("Type2");
    press("Done");
    EXPECT_TRUE(shown("Layout2"));
    EXPECT_FALSE(shown("SettingMenu"));
    EXPECT_EQ(h.time().timeScale, 1);
    EXPECT_EQ(progressStore(h.engine()).readInt("controlTypes"), 2);
}

TEST_F(FootballSceneTest, TheButtonsAndTheKeysPlayTheFootballer) {
    enter();
    press("Play");
    press("PlayBoard");
    press("StartMatch");
    press("PlayButton");
    Object* player = h.find("Player");
    // The computer plays on meanwhile; each check waits for play after any goal it scores.
    auto inPlay = [&] { ASSERT_TRUE(h.stepUntil([&] { return !match().Scored(); }, 3)); };
    // The height at rest, against which the jump is measured 0.2 seconds after the key.
    float ground = player->position().y;
    vox::testing::pressKey(h, Key::Space);
    h.stepSeconds(0.2);
    EXPECT_GT(player->position().y, ground + 0.5f);
    // Time to land before the running is measured.
    h.stepSeconds(1);
    inPlay();
    // Taken after the wait for play, so that whatever a goal does to the player's position is not
    // counted as running.
    float x0 = player->position().x;
    // Held on-screen button: runs while held, stops on release.
    Vec2 left = vox::testing::pressPointOf(h, "MoveLeft");
    // The pointer stays down over the following frames; a click would release it too early to show
    // a run.
    vox::testing::pointerDown(h, left);
    h.stepSeconds(0.5);
    float x1 = player->position().x;
    EXPECT_LT(x1, x0 - 2);
    vox::testing::pointerUp(h, left);
    h.stepSeconds(0.3);
    // The tolerance allows for a short slide after the release.
    EXPECT_NEAR(player->position().x, x1, 0.3f);
    inPlay();
    // Read again because the player may have been moved during the wait.
    x1 = player->position().x;
    // The keys: D runs right, Space jumps.
    InputModule& input = *h.engine().module<InputModule>();
    // Down and up are injected apart so that the key is held for 0.3 seconds. Without the KeyUp it
    // would stay held.
    input.inject(InputEvent::keyEvent(InputEvent::Type::KeyDown, Key::D));
    h.stepSeconds(0.3);
    input.inject(InputEvent::keyEvent(InputEvent::Type::KeyUp, Key::D));
    h.step();
    EXPECT_GT(player->position().x, x1 + 1);
}

TEST_F(FootballSceneTest, TheMatchWaitsUnderTheOverlayForPlay) {
    enter();
    toOverlay();
    Object* ball = h.find("Ball");
    // A copy of the position, so it keeps the starting height whatever the ball does later.
    const Vec3 kickOff = ball->position();
    h.stepSeconds(2.5);
    EXPECT_TRUE(shown("BlackImage"));
    // A clock running under the overlay would have lost two seconds by now and show 88.
    EXPECT_EQ(textOf("TimeText"), "90");
    EXPECT_EQ(textOf("MatchScore"), "0 : 0");
    // Compared without a tolerance: a ball that is not simulated keeps its height exactly, and
    // even a short fall would show.
    EXPECT_EQ(ball->position().y, kickOff.y) << "nothing moves before ▶";
    press("PlayButton");
    h.stepSeconds(1.1);
    EXPECT_EQ(textOf("TimeText"), "89");
}

TEST_F(FootballSceneTest, AMatchNobodyCanSeeKeepsNoClockAndPaysNothing) {
    enter();
    // Longer than the 90 seconds of a match, so a clock running unseen would have ended it and
    // paid a reward.
    h.stepSeconds(95);  // on the opening screen
    EXPECT_EQ(textOf("TimeText"), "90");
    press("Play");
    h.stepSeconds(95);  // on the teams board
    EXPECT_FALSE(match().EndMatch());
    EXPECT_EQ(storedCoins(), 100);

    // A match left for the board part-way stops where it was and pays nothing later.
    press("PlayBoard");
    press("StartMatch");
    press("PlayButton");
    // Leaves in the middle of a match, with most of its time still on the clock.
    h.stepSeconds(5.5);
    press("BackButton");
    EXPECT_TRUE(shown("TeamsBoard"));
    h.stepSeconds(95);
    EXPECT_FALSE(match().EndMatch());
    EXPECT_EQ(storedCoins(), 100);

    // A match played to its end pays once; the next one starts without its result.
    press("PlayBoard");
    press("StartMatch");
    press("PlayButton");
    // The full 90 seconds and half a second to spare.
    h.stepSeconds(90.5);
    ASSERT_TRUE(match().EndMatch());
    // Kept for comparison, because the amount depends on how the match went.
    const int paid = storedCoins();
    EXPECT_GT(paid, 100);
    press("Board");
    // Another match's length on the board, to show that the finished match does not pay a second
    // time.
    h.stepSeconds(95);
    press("PlayBoard");
    press("StartMatch");
    EXPECT_FALSE(h.findAny("Result")->activeInHierarchy());
    EXPECT_EQ(storedCoins(), paid);
    EXPECT_EQ(textOf("TimeText"), "90");
}

TEST_F(FootballSceneTest, NinetySecondsWithNoInputEndWithAResultAndAReward) {
    enter();
    intoMatch();
    h.stepSeconds(90.5);
    ASSERT_TRUE(match().EndMatch());
    EXPECT_TRUE(h.findAny("Result")->activeInHierarchy());
    std::string result = textOf("ResultText");
    // The computer plays against an idle footballer and the score is not fixed, so each of the
    // three titles is accepted.
    EXPECT_TRUE(result == "ПОБЕДА!" || result == "НИЧЬЯ!" || result == "ПОРАЖЕНИЕ:(!") << result;
    // The default of −1 makes a reward that was never stored fail the next check.
    int coins = progressStore(h.engine()).readInt("Coins", -1);
    EXPECT_GT(coins, 100);
    // The label shows what was gained, not the balance: with 130 coins stored it must read "+30".
    EXPECT_EQ(textOf("Reward"), "+" + std::to_string(coins - 100));
    EXPECT_EQ(textOf("CoinText"), std::to_string(coins));
}

// Each seed gets a harness of its own, so no match inherits the state of the one before. The fixed
// seeds feed both the harness and the attacker.
TEST(FootballMatches, ASimpleAttackerAndTheComputerBothScoreAndEitherCanWin) {
    int playerWins = 0, computerWins = 0;
    for (uint64_t seed = 1; seed <= 4; ++seed) {
        SCOPED_TRACE(seed);
        vox::testing::HarnessOptions o;
        o.seed = seed;
        vox::testing::Harness h(o);
        ASSERT_FALSE(h.loadScene("Football"));
        h.step();
        for (const char* button : {"Play", "PlayBoard", "StartMatch", "PlayButton"}) {
            ASSERT_TRUE(vox::testing::click(h, button)) << button;
            h.step();
        }
        voxtest::FootballAttacker attacker(seed);
        GameController* match = nullptr;
        // 92 seconds at 60 frames a second, two more than a match lasts, so a match that does not
        // end stops the loop and fails the check below.
        for (int frame = 0; frame < 60 * 92; ++frame) {
            // The attacker acts before the frame is stepped, so its input is there for that frame.
            attacker.play(h);
            h.step();
            match = GameController::Instance();
            if (match->EndMatch()) break;
        }
        ASSERT_TRUE(match->EndMatch());
        EXPECT_GT(match->goals(), 0);
        EXPECT_GT(match->goalsConceded(), 0);
        // A comparison adds 1 or 0, and a draw adds to neither count.
        playerWins += match->goals() > match->goalsConceded();
        computerWins += match->goals() < match->goalsConceded();
    }
    // Judged over all four matches: each side has to win at least one, whichever seed that is.
    EXPECT_GT(playerWins, 0);
    EXPECT_GT(computerWins, 0);
}

TEST_F(FootballSceneTest, SurrenderFromTheOptionsAndBackToTheBoard) {
    enter();
    press("Play");
    press("PlayBoard");
    press("StartMatch");
    press("PlayButton");
    press("SettingsButton");
    press("Surrender");
    press("Yes");
    EXPECT_EQ(textOf("ResultText"), "YOU LOSE !");
    // The options menu had paused the game, so surrendering has to set time running again.
    EXPECT_EQ(h.time().timeScale, 1);
    EXPECT_FALSE(shown("Controls"));
    // The options stay shut once the match is over.
    press("SettingsButton");
    EXPECT_FALSE(shown("SettingMenu"));
    press("Board");
    EXPECT_TRUE(shown("TeamsBoard"));
    EXPECT_FALSE(shown("InGame"));
    // Going back to the board puts away the match's own objects along with its panels.
    EXPECT_FALSE(shown("Ball"));
}

TEST_F(FootballSceneTest, EveryTeamHasItsPicturesInItsColours) {
    enter();
    auto* teams = h.component<game::TeamSpritesHolder>("TeamSprites");
    ASSERT_NE(teams, nullptr);
    EXPECT_EQ(game::TeamSpritesHolder::fieldCount(), 99u);
    SpriteLibrary* sprites = spritesOf(h.engine());
    std::set<std::string> bodies;
    for (size_t i = 0; i < teams->teams.size(); ++i) {
        const auto& t = teams->teams[i];
        // The codes and the teams share their order, so index i names the team under test when a
        // check fails.
        SCOPED_TRACE(std::string(game::TeamSpritesHolder::kCodes[i]));
        EXPECT_TRUE(sprites->has(t.arm));
        EXPECT_TRUE(sprites->has(t.body));
        EXPECT_FALSE(t.heads.empty());
        for (const std::string& head : t.heads) EXPECT_TRUE(sprites->has(head));
        bodies.insert(t.body);
    }
    // The set drops repeats, so 32 entries mean that no two of those bodies use the same picture.
    EXPECT_EQ(bodies.size(), 32u);
    // These teams are looked up by code because the loop above does not cover their second
    // pictures.
    EXPECT_TRUE(sprites->has(teams->find("bra")->arm2));
    EXPECT_TRUE(sprites->has(teams->find("bra")->body2));
    EXPECT_TRUE(sprites->has(teams->find("net")->arm2));
}

TEST_F(FootballSceneTest, TheBackKeyWhilePausedResumesAndTheMenuButtonLeavesForARunningMenu) {
    enter();
    press("Play");
    press("PlayBoard");
    press("StartMatch");
    press("PlayButton");
    press("PauseButton");
    EXPECT_EQ(h.time().timeScale, 0);
    // With the game paused, the back key closes the pause and stays in the scene.
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    EXPECT_EQ(scene(), "Football");
    EXPECT_EQ(h.time().timeScale, 1);
    press("PauseButton");
    // Reached through its panel and not by name alone, so that another object called Menu is not
    // clicked instead. A missing step gives null, which the assertion below catches.
    Object* panel = h.find("PauseMenu") ? h.find("PauseMenu")->findChild("Panel") : nullptr;
    Object* menu = panel ? panel->findChild("Menu") : nullptr;
    ASSERT_TRUE(menu);
    auto at = h.engine().module<InputModule>()->pressPoint(*menu);
    ASSERT_TRUE(at);
    vox::testing::clickAt(h, *at);
    h.step();
    EXPECT_EQ(scene(), "Menu");
    // The scene is left while paused; a scale still at 0 would leave the menu standing still.
    EXPECT_EQ(h.time().timeScale, 1);
}

TEST_F(FootballSceneTest, TheResultsTitleCupsAndRewardNeverOverlap) {
    enter();
    for (const char* b : {"Play", "PlayBoard", "StartMatch", "PlayButton"}) press(b);
    // Ends the match at once, without playing out its 90 seconds.
    match().Surrender();  // the result panel comes up
    h.step();
    ASSERT_TRUE(h.find("Result"));
    auto overlap = [](const Rect& a, const Rect& b) {
        // The comparisons are strict, so rectangles that only touch do not overlap: one from 0 to
        // 10 and one starting at 10 pass.
        return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
    };
    for (const char* title : {"ПОБЕДА!", "НИЧЬЯ!", "ПОРАЖЕНИЕ:(!"}) {
        // All three titles are tried on the same panel, since their lengths differ and the match
        // gives only one.
        h.component<Text>("ResultText")->setText(title);
        h.step();
        std::map<std::string, Rect> at;
        for (const UiModule::Entry& e : h.engine().module<UiModule>()->layout())
            for (const char* name : {"ResultText", "CupAI", "CupPlayer", "Reward"})
                if (e.object->name() == name) at[name] = e.rect;
        // All four must be found first, as the pair check below would pass without a word for one
        // that is absent.
        ASSERT_EQ(at.size(), 4u) << title;
        // Starting the inner loop behind the outer one compares each pair once, six in all.
        for (auto a = at.begin(); a != at.end(); ++a)
            for (auto b = std::next(a); b != at.end(); ++b)
                EXPECT_FALSE(overlap(a->second, b->second))
                    << title << ": " << a->first << " and " << b->first;
        EXPECT_TRUE(h.component<Text>("ResultText")->fit()) << "a long title would run over";
    }
}

TEST_F(FootballSceneTest, OnScreenButtonsMakeWayForKeysAndComeBackWithATouch) {
    enter();
    for (const char* b : {"Play", "PlayBoard", "StartMatch", "PlayButton"}) press(b);
    auto alpha = [&] { return h.find("MoveLeft")->get<Image>()->color().a; };
    const float full = alpha();
    // The buttons must be clearly visible to begin with, or the fade to 0 would prove nothing.
    ASSERT_GT(full, 0.5f);
    vox::testing::pressKey(h, Key::D);
    // Gives the fade time to finish, as the alpha is then expected to be exactly 0.
    h.stepSeconds(0.4);
    EXPECT_EQ(alpha(), 0) << "the buttons still cover the goal mouths";
    EXPECT_TRUE(h.find("MoveLeft")) << "faded, not gone: a touch must find them";
    // Begin and end carry the same finger id, so together they make one complete tap.
    vox::testing::touch(h, InputEvent::Type::TouchBegin, 1, {960, 700});
    vox::testing::touch(h, InputEvent::Type::TouchEnd, 1, {960, 700});
    h.stepSeconds(0.4);
    // The buttons must return to the alpha they started with, not just become visible.
    EXPECT_FLOAT_EQ(alpha(), full);
}

}  // namespace
