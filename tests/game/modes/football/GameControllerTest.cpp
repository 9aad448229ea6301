// The match controller: the clock, goals and kick-offs, the three results and their rewards,
// surrender, pause and restart, and the football sound switch.
#include "game/modes/football/GameController.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/store/ProgressStore.h"
#include "tests/game/modes/football/FootballRig.h"

using namespace vox;
using footballtest::FootballRig;
using game::GameController;

namespace {

// Runs whole matches on a `FootballRig` and checks the clock, score, animations, sounds and coins
// they leave behind. `start()` builds the rig and steps the first frame; a test then scores
// through `ScoredAgainst`, moves time with `play()` or `playToTheEnd()`, and reads the outcome.
// Store values the match needs at its start must be written before `start()`. The rig refers to
// the harness, so tests that run several cases reset `rig` before they replace `h`; the member
// order gives the same sequence on destruction.
struct MatchTest : ::testing::Test {
    std::unique_ptr<vox::testing::Harness> h = std::make_unique<vox::testing::Harness>();
    std::unique_ptr<FootballRig> rig;

    // The first frame starts the match, as the scene's start does.
    void start(float matchTime = 90) {
        rig = std::make_unique<FootballRig>(*h, matchTime);
        h->step();
    }
    GameController& gc() { return *rig->gc; }
    // The fallback of -1 marks a store with no coin key, which is how the surrender test sees that
    // nothing was paid in.
    int coins() { return progressStore(h->engine()).readInt("Coins", -1); }
    // Runs the clock down to the end of the match.
    void playToTheEnd() {
        // Two seconds of slack over the match length. A failed `ASSERT` leaves this helper but not
        // the test that called it, so the checks after the call still run.
        ASSERT_TRUE(h->stepUntil([&] { return gc().EndMatch(); }, gc().matchTime + 2));
    }
};

TEST_F(MatchTest, StartsWithTheClockAtTheMatchLengthAndCountsDownWholeSeconds) {
    start(90);
    EXPECT_EQ(rig->clock(), "90");
    EXPECT_EQ(rig->score(), "0 : 0");
    EXPECT_FALSE(gc().Scored());
    EXPECT_FALSE(gc().EndMatch());
    EXPECT_TRUE(rig->sounds->referee->playing());
    rig->play(1.0);
    // The text drops by one per whole second gone: 90 - 1 = 89, and after two more seconds 87.
    EXPECT_EQ(rig->clock(), "89");
    rig->play(2.0);
    EXPECT_EQ(rig->clock(), "87");
}

TEST_F(MatchTest, AGoallessMatchIsADrawPayingTenToTwentyFourCoins) {
    // The payout is drawn at random, so several seeds are tried to test the range with more than
    // one draw.
    for (uint64_t seed : {1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(seed);
        vox::testing::HarnessOptions o;
        o.seed = seed;
        rig.reset();
        h = std::make_unique<vox::testing::Harness>(o);
        start(3);
        playToTheEnd();
        EXPECT_EQ(rig->result(), "НИЧЬЯ!");
        // The result codes the tests expect are 3 for a win, 2 for a draw, 1 for a loss and 0 for
        // a surrender.
        EXPECT_EQ(GameController::Generator(h->engine()), 2);
        EXPECT_TRUE(rig->flag(rig->player, "Celebrate"));
        EXPECT_TRUE(rig->flag(rig->computer, "Celebrate"));
        EXPECT_EQ(rig->ui->cupAI->sprite(), "fb_cup_gold");
        EXPECT_EQ(rig->ui->cupPlayer->sprite(), "fb_cup_gold");
        EXPECT_TRUE(rig->sounds->matchWon->playing());
        EXPECT_TRUE(rig->shown(rig->ui->inGameButtons));
        EXPECT_FALSE(rig->shown(rig->ui->controlTypeObj));
        // The first payout is added to a starting balance of 100, so a store that holds 117 means
        // 17 coins were paid.
        int paid = coins() - 100;
        EXPECT_GE(paid, 10);
        EXPECT_LE(paid, 24);
        EXPECT_EQ(rig->reward->GivedMonets->text(), "+" + std::to_string(paid));
    }
}

TEST_F(MatchTest, AWinAndALossPayTheirRangesAndShowTheirCups) {
    struct Case {
        bool playerScores;
        const char* text;
        int generator;
        const char* cupAI;
        const char* cupPlayer;
        int least, most;
    };
    for (const Case& c : {Case{true, "ПОБЕДА!", 3, "fb_cup_silver", "fb_cup_gold", 40, 99},
                          Case{false, "ПОРАЖЕНИЕ:(!", 1, "fb_cup_gold", "fb_cup_silver", 5, 11}}) {
        SCOPED_TRACE(c.text);
        rig.reset();
        h = std::make_unique<vox::testing::Harness>();
        // Three seconds leave room for the kick-off two seconds after the goal. That clears the
        // goal's own "Cry", so the flags checked at the end come from the result.
        start(3);
        // True means a goal in the computer's net, so it counts for the player.
        gc().ScoredAgainst(c.playerScores);
        playToTheEnd();
        EXPECT_EQ(rig->result(), c.text);
        EXPECT_EQ(GameController::Generator(h->engine()), c.generator);
        EXPECT_EQ(rig->ui->cupAI->sprite(), c.cupAI);
        EXPECT_EQ(rig->ui->cupPlayer->sprite(), c.cupPlayer);
        EXPECT_TRUE(rig->flag(c.playerScores ? rig->computer : rig->player, "Cry"));
        EXPECT_TRUE(rig->flag(c.playerScores ? rig->player : rig->computer, "Celebrate"));
        EXPECT_TRUE((c.playerScores ? rig->sounds->matchWon : rig->sounds->matchLost)->playing());
        EXPECT_GE(coins() - 100, c.least);
        EXPECT_LE(coins() - 100, c.most);
    }
}

TEST_F(MatchTest, AGoalInTheLastTwoSecondsEndsTheMatchWithItAndNoReset) {
    start(5);
    ASSERT_TRUE(h->stepUntil([&] { return rig->clock() == "1"; }, 5));
    // The clock shows 1 after four of the five seconds; 0.3 s more leaves about 0.7 s, less than
    // the two seconds a kick-off waits.
    rig->play(0.3);
    rig->ball->setPosition({-8, -2, 0});
    gc().ScoredAgainst(true);
    // Long enough to pass both the end of the match and the moment at which the kick-off would
    // have come.
    rig->play(2.5);
    EXPECT_TRUE(gc().EndMatch());
    EXPECT_EQ(rig->score(), "0 : 1");
    EXPECT_EQ(rig->result(), "ПОБЕДА!");
    // No kick-off: the ball stays in the net, the opponent keeps crying, the goal pause stays.
    EXPECT_NEAR(rig->ball->position().x, -8, 1e-3);
    EXPECT_TRUE(rig->flag(rig->computer, "Cry"));
    EXPECT_TRUE(gc().Scored());
}

TEST_F(MatchTest, TheSideThatConcededKicksOffAfterTwoSeconds) {
    struct Case {
        bool netOfAIPlayer;
        Vec3 kickOff;
        const char* score;
    };
    for (const Case& c : {Case{true, {-2, 0.5f, 0}, "0 : 1"}, Case{false, {2, 0.5f, 0}, "1 : 0"}}) {
        SCOPED_TRACE(c.netOfAIPlayer);
        rig.reset();
        h = std::make_unique<vox::testing::Harness>();
        start();
        // Both footballers are moved off their starts and the ball is given speed, so the later
        // checks can fail if the kick-off does not reset them.
        rig->player->setPosition({1, -2.9f, 0});
        rig->computer->setPosition({-1, -2.9f, 0});
        rig->ball->setPosition({c.netOfAIPlayer ? -8.0f : 8.0f, -2, 0});
        rig->ball->get<Body>()->setVelocity({3, 1});
        gc().ScoredAgainst(c.netOfAIPlayer);
        EXPECT_TRUE(gc().Scored());
        EXPECT_EQ(rig->score(), c.score);
        EXPECT_TRUE(rig->flag(c.netOfAIPlayer ? rig->computer : rig->player, "Cry"));
        // 1.9 s and then 0.2 s step across the two-second pause: still held at 1.9, released by
        // 2.1.
        rig->play(1.9);
        EXPECT_TRUE(gc().Scored());
        // Silences the opening whistle and the goal, so the referee heard below belongs to the
        // kick-off.
        rig->silenceAll();
        rig->play(0.2);
        EXPECT_FALSE(gc().Scored());
        EXPECT_NEAR(rig->ball->position().x, c.kickOff.x, 1e-3);
        EXPECT_NEAR(rig->ball->position().y, c.kickOff.y, 0.05);
        EXPECT_NEAR(rig->ball->get<Body>()->velocity().x, 0, 1e-3);
        EXPECT_NEAR(rig->player->position().x, FootballRig::kPlayerStart.x, 1e-3);
        EXPECT_NEAR(rig->computer->position().x, FootballRig::kComputerStart.x, 1e-3);
        EXPECT_FALSE(rig->flag(rig->player, "Cry"));
        EXPECT_FALSE(rig->flag(rig->computer, "Cry"));
        EXPECT_TRUE(rig->sounds->referee->playing());
    }
}

TEST_F(MatchTest, TheScoreShowsTheComputersGoalsFirst) {
    start();
    gc().ScoredAgainst(false);
    // Waits out the goal pause so that the next goal falls in open play. The last goal needs no
    // wait, as the score text changes at once.
    rig->play(2.1);
    gc().ScoredAgainst(true);
    rig->play(2.1);
    gc().ScoredAgainst(true);
    EXPECT_EQ(rig->score(), "1 : 2");
    EXPECT_EQ(gc().goals(), 2);
    EXPECT_EQ(gc().goalsConceded(), 1);
}

TEST_F(MatchTest, SurrenderRightAwayLosesAndPaysNothing) {
    start();
    rig->silenceAll();
    gc().Surrender();
    EXPECT_EQ(rig->result(), "YOU LOSE !");
    EXPECT_TRUE(rig->flag(rig->player, "Cry"));
    EXPECT_TRUE(rig->flag(rig->computer, "Celebrate"));
    EXPECT_TRUE(rig->sounds->matchLost->playing());
    EXPECT_TRUE(gc().EndMatch());
    EXPECT_FALSE(gc().Scored());
    EXPECT_TRUE(rig->shown(rig->ui->inGameButtons));
    EXPECT_FALSE(rig->shown(rig->ui->controlTypeObj));
    EXPECT_EQ(GameController::Generator(h->engine()), 0);
    EXPECT_EQ(rig->reward->GivedMonets->text(), "+0");
    // Still the fallback value: the surrender did not write the coin key at all.
    EXPECT_EQ(coins(), -1);
    // The clock has stopped.
    std::string clock = rig->clock();
    rig->play(3);
    EXPECT_EQ(rig->clock(), clock);
    // A goal after the end changes nothing.
    gc().ScoredAgainst(true);
    EXPECT_EQ(rig->score(), "0 : 0");
}

TEST_F(MatchTest, EveryMatchEndedByTheClockPaysOnceAndASurrenderAfterItNothing) {
    start(2);
    playToTheEnd();
    int afterFirst = coins();
    // The starting 100 plus the least a draw pays, 10.
    EXPECT_GE(afterFirst, 110);
    gc().RestartMatch();
    EXPECT_FALSE(rig->shown(rig->ui->inGameButtons));
    playToTheEnd();
    int afterSecond = coins();
    EXPECT_GE(afterSecond - afterFirst, 10);
    EXPECT_LE(afterSecond - afterFirst, 24);
    // Opens a third match, so the surrender ends a running match and the balance is compared with
    // the one left by the second.
    gc().RestartMatch();
    gc().Surrender();
    EXPECT_EQ(coins(), afterSecond);
    EXPECT_EQ(rig->reward->GivedMonets->text(), "+0");
}

TEST_F(MatchTest, ARestartRunsOneFullClock) {
    start(5);
    rig->play(3);
    EXPECT_EQ(rig->clock(), "2");
    // Leaves a goal pause and a crying opponent behind, which the restart has to clear along with
    // the score.
    gc().ScoredAgainst(true);
    gc().RestartMatch();
    EXPECT_EQ(rig->clock(), "5");
    EXPECT_EQ(rig->score(), "0 : 0");
    EXPECT_FALSE(rig->flag(rig->computer, "Cry"));
    // The clock of the first match would have ended this one by now.
    rig->play(3);
    EXPECT_FALSE(gc().EndMatch());
    // 5 - 3 = 2. A first countdown still running beside the new one would have brought this lower.
    EXPECT_EQ(rig->clock(), "2");
    playToTheEnd();
    EXPECT_EQ(rig->clock(), "0");
}

TEST_F(MatchTest, APauseHoldsTheClockAndResumingGoesOnFromTheSameSecond) {
    start();
    // Stops halfway through a second: two whole seconds are gone, so 90 has become 88.
    rig->play(2.5);
    EXPECT_EQ(rig->clock(), "88");
    gc().PauseGame();
    EXPECT_EQ(rig->timeScale(), 0);
    EXPECT_TRUE(rig->shown(gc().PauseMenu));
    rig->play(5);
    EXPECT_EQ(rig->clock(), "88");
    gc().ResumeGame();
    EXPECT_EQ(rig->timeScale(), 1);
    EXPECT_FALSE(rig->shown(gc().PauseMenu));
    // The half second from before the pause is kept: 2.5 + 0.4 = 2.9 s still shows 88, and 0.2 s
    // more makes 3.1 s and 87. Had the second begun afresh on resuming, the last check would still
    // read 88.
    rig->play(0.4);
    EXPECT_EQ(rig->clock(), "88");
    rig->play(0.2);
    EXPECT_EQ(rig->clock(), "87");
}

TEST_F(MatchTest, SoundsFollowTheSoundKey) {
    struct Case {
        int stored;  // -1: no key
        bool heard;
    };
    for (const Case& c : {Case{-1, true}, Case{1, true}, Case{0, false}}) {
        SCOPED_TRACE(c.stored);
        rig.reset();
        h = std::make_unique<vox::testing::Harness>();
        // Written before `start()`, because the opening whistle sounds in the first frame. For -1
        // the key is left out, and sounds are then expected to be on.
        if (c.stored >= 0) progressStore(h->engine()).writeInt("sound", c.stored);
        start(2);
        EXPECT_EQ(rig->sounds->referee->playing(), c.heard);
        rig->ui->Setting();
        EXPECT_EQ(rig->sounds->buttonClick->playing(), c.heard);
        rig->ui->GoBack();
        // A goal against the player makes the match a loss, so the sound to look for at the end is
        // `matchLost`.
        gc().ScoredAgainst(false);
        playToTheEnd();
        EXPECT_EQ(rig->sounds->matchLost->playing(), c.heard);
        if (c.heard) continue;
        for (SoundSource* s : rig->sources()) {
            // The music source is left out, so this test says nothing about whether the "sound"
            // key affects it.
            if (s != rig->sounds->music.get()) {
                EXPECT_FALSE(s->playing()) << s->clipName();
            }
        }
    }
}

TEST_F(MatchTest, TheSkyTakesOneOfTheFirstFiveColours) {
    start();
    // A sixth colour that must not be picked. If the choice were even over all six, 40 draws would
    // miss it with a chance of (5/6)^40, about 0.07 %.
    rig->gc->skyColors.push_back({0.5f, 0.5f, 0.5f, 1});
    for (int i = 0; i < 40; ++i) {
        gc().ChangeSkyColor();
        Color c = Camera::main(h->world())->background();
        // The extra parentheses are needed: the commas inside the braces would otherwise split the
        // colour into several macro arguments.
        EXPECT_NE(c, (Color{0.5f, 0.5f, 0.5f, 1}));
    }
}

TEST_F(MatchTest, LeavingForTheMenuWhilePausedLeavesTheGameRunning) {
    start();
    gc().PauseGame();
    gc().ExitToMenu();
    EXPECT_EQ(rig->timeScale(), 1);
    // Puts the scale back to 0, so the 1 expected at the end has to come from the controller's
    // removal and not from `ExitToMenu`.
    gc().PauseGame();
    h->world().destroy(&gc().object());
    // Gives the destruction a frame to take effect. From here on `gc()` must not be used, so the
    // scale is read from the harness.
    h->step();
    EXPECT_EQ(h->time().timeScale, 1);
}

}  // namespace
