// The shipped "Game" scene played through the harness with a synthetic microphone, the way a
// player plays it: silence, a hum, a hum with shouts at the edges, a fall into the water and an
// enemy.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/audio/SoundSource.h"
#include "engine/physics/Body.h"
#include "engine/runtime/Instantiate.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Text.h"
#include "game/modes/jump/AudioManager.h"
#include "game/modes/jump/GameManager.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/services/InterstitialAd.h"
#include "game/shell/CoinText.h"
#include "tests/support/OfferSeen.h"

using namespace vox;
using game::GameManager;
using game::VoiceJump;

namespace {

// The sine amplitude the analyser reads as `db` (0 dB is an RMS of 0.1).
float amplitudeFor(float db) {
    return 0.1f * std::pow(10.0f, db / 20) * std::numbers::sqrt2_v<float>;
}

struct GameScene : ::testing::Test {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    SyntheticMicrophone* mic = nullptr;

    void SetUp() override {
        mic = &mics.add("Test mic");
        mic->silence();
        voxtest::offerSeen(h.engine());
    }
    void enter() { ASSERT_FALSE(h.loadScene("Game")) << "the Game scene did not load"; }
    Object* player() { return h.find("PlayerSprite"); }
    VoiceJump& jumper() { return *player()->get<VoiceJump>(); }
    GameManager& run() { return *GameManager::_instance.get(); }
    void hum(float db = -30) { mic->sine(amplitudeFor(db), 220); }
    void shout() { mic->sine(amplitudeFor(0), 330); }
    // Steps until the start-up reset has handed the character to the voice.
    void waitForControl() {
        ASSERT_TRUE(
            h.stepUntil([&] { return player() && !jumper().isDead && jumper().isGrounded; }, 3.0));
    }
    // Carries the character along the course to the right at a walk, for ever: kinematic, it
    // meets nothing that could end the run.
    void runEndlessly(float speed = 4) {
        Body* b = player()->get<Body>();
        b->setKinematic(true);
        b->setVelocity({speed, 0});
    }
    // Drops the character at a point of the course, at rest.
    void dropAt(Vec2 p) {
        Body* b = player()->get<Body>();
        b->setVelocity({0, 0});
        b->teleport(p);
    }
};

TEST_F(GameScene, SilenceLeavesTheCharacterStanding) {
    enter();
    waitForControl();
    Vec3 start = player()->position();
    h.stepSeconds(3);
    EXPECT_NEAR(player()->position().x, start.x, 0.02f);
    EXPECT_TRUE(jumper().isGrounded);
    EXPECT_FALSE(jumper().isDead);
}

TEST_F(GameScene, AHumWalksTheCharacterRight) {
    enter();
    waitForControl();
    float x0 = player()->position().x;
    hum(-30);
    EXPECT_TRUE(h.stepUntil([&] { return player()->position().x > x0 + 2; }, 3.0));
    EXPECT_TRUE(jumper().isGrounded);  // a hum walks; it does not jump
}

// Hums along and shouts when the spikes or the edge of the first platform come close, as a
// player watching the screen would. The random stages ahead are put away: this is about the
// voice carrying the character over the first gap and its gate.
TEST_F(GameScene, AHumWithShoutsAtTheEdgesPassesAGate) {
    enter();
    h.find("Stages")->setActive(false);
    waitForControl();
    const float spikes = h.find("Spikes")->position().x;
    const float edge =
        h.find("FirstPlatform")->position().x + h.find("FirstPlatform")->lossyScale().x / 2;
    double shoutUntil = -1;
    bool passed = h.stepUntil(
        [&] {
            float x = player()->position().x;
            double t = h.time().time;
            bool near = (x > spikes - 1.4f && x < spikes) || (x > edge - 1.0f && x < edge);
            if (jumper().isGrounded && near && t > shoutUntil + 0.3) shoutUntil = t + 0.2;
            if (t < shoutUntil)
                shout();
            else
                hum(-25);
            return run().score >= 1;
        },
        15.0);
    EXPECT_TRUE(passed);
    EXPECT_FALSE(jumper().isDead);
}

TEST_F(GameScene, AFallIntoWaterKeepsTheTopScoreAndReloadsTwoSecondsLater) {
    progressStore(h.engine()).writeInt("TOPSCORE", 2);
    enter();
    waitForControl();
    run().score = 5;
    const int requests = game::InterstitialAd::countPress(h.engine());
    ObjectHandle first = player()->handle();
    vox::Object* platform = h.find("FirstPlatform");
    dropAt(
        {platform->position().x + platform->lossyScale().x / 2 + 0.8f, -6});  // over the first gap
    ASSERT_TRUE(h.stepUntil([&] { return jumper().isDead; }, 2.0));
    EXPECT_EQ(progressStore(h.engine()).readInt("TOPSCORE", 0), 5);
    h.stepSeconds(1.9);
    EXPECT_TRUE(first.get()) << "reloaded too early";
    h.stepSeconds(0.2);
    EXPECT_FALSE(first.get()) << "the scene did not reload";
    ASSERT_TRUE(player());
    EXPECT_EQ(game::InterstitialAd::countPress(h.engine()), requests + 1);
    EXPECT_EQ(h.engine().time().timeScale, 1);
}

TEST_F(GameScene, AnEnemyLeavesTheTopScoreAndReloadsOneSecondLater) {
    progressStore(h.engine()).writeInt("TOPSCORE", 2);
    enter();
    waitForControl();
    run().score = 5;
    const int requests = game::InterstitialAd::countPress(h.engine());
    ObjectHandle first = player()->handle();
    dropAt(h.find("Spikes")->position().xy() + Vec2{0, 0.3f});
    ASSERT_TRUE(h.stepUntil([&] { return jumper().isDead; }, 1.0));
    h.stepSeconds(0.9);
    EXPECT_TRUE(first.get()) << "reloaded too early";
    h.stepSeconds(0.2);
    EXPECT_FALSE(first.get()) << "the scene did not reload";
    EXPECT_EQ(progressStore(h.engine()).readInt("TOPSCORE", 0), 2);
    EXPECT_EQ(game::InterstitialAd::countPress(h.engine()), requests + 1);
}

TEST_F(GameScene, ThePauseButtonsStopAndResumeTheRun) {
    enter();
    waitForControl();
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    EXPECT_EQ(h.time().timeScale, 0);
    ASSERT_TRUE(h.find("PauseMenu"));
    hum(-30);
    float x0 = player()->position().x;
    h.stepSeconds(1);
    EXPECT_EQ(player()->position().x, x0);
    ASSERT_TRUE(vox::testing::click(h, "ResumeButton"));
    EXPECT_EQ(h.time().timeScale, 1);
    EXPECT_FALSE(h.find("PauseMenu"));
}

TEST_F(GameScene, TheChestOverTheFirstGapPaysARandomRewardOnce) {
    enter();
    waitForControl();
    const int before = game::CoinText::Coin(h.engine());
    dropAt(h.find("Chest")->position().xy());
    h.step(2);
    const int paid = game::CoinText::Coin(h.engine()) - before;
    EXPECT_GE(paid, 10);
    EXPECT_LE(paid, 34);
    EXPECT_EQ(progressStore(h.engine()).readInt("Coins", -1), game::CoinText::Coin(h.engine()));
    EXPECT_EQ(h.find("RewardText")->get<Text>()->text(), "x" + std::to_string(paid));
    EXPECT_FALSE(h.find("Chest"));
}

TEST_F(GameScene, ThePauseMenuButtonGoesToTheMenu) {
    enter();
    waitForControl();
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    ASSERT_TRUE(vox::testing::click(h, "MenuButton"));
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
    EXPECT_EQ(h.time().timeScale, 1);
}

TEST_F(GameScene, TheBackKeyPausesTheRunAndResumesIt) {
    enter();
    waitForControl();
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    EXPECT_EQ(h.time().timeScale, 0);
    EXPECT_TRUE(h.find("PauseMenu"));
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Game");
    EXPECT_FALSE(h.find("PauseMenu"));
    EXPECT_EQ(h.time().timeScale, 1);
}

TEST_F(GameScene, AReachedAchievementPlaysTheRecordSoundOnce) {
    enter();
    waitForControl();
    SoundSource* sounds = game::AudioManager::_instance->audioS.get();
    ASSERT_TRUE(sounds);
    ASSERT_FALSE(sounds->playing());
    run().score = 5;
    // The report is answered a moment later; the record fanfare plays then, and only then.
    EXPECT_TRUE(h.stepUntil([&] { return sounds->playing(); }, 1.0));
    EXPECT_EQ(progressStore(h.engine()).readInt("unlockedAch1", 0), 1);
    // Staying at 5 reports nothing more: the fanfare ends and does not start again.
    EXPECT_TRUE(h.stepUntil([&] { return !sounds->playing(); }, 4.0));
    h.stepSeconds(1);
    EXPECT_FALSE(sounds->playing());
}

TEST_F(GameScene, TheCourseKeepsFivePlatformsAheadOnTheLowerRow) {
    enter();
    waitForControl();
    EXPECT_EQ(run().m_stageSpawnPool.size(), 10u);
    EXPECT_FALSE(run().GameOver);
    // Every platform of the row, those going at the end of this frame too (they still count
    // until then, and the refill comes a frame later).
    auto platforms = [&] {
        std::vector<Object*> out;
        for (const ObjectHandle& c : h.find("AllPlatforms")->children())
            if (Object* p = c.get()) out.push_back(p);
        return out;
    };
    // At the start: the first platform, then five more to the right of the character, each
    // 3 to 6 units on from the edge of the one before.
    std::vector<Object*> row = platforms();
    ASSERT_EQ(row.size(), 6u);
    float x = player()->position().x;
    for (size_t i = 1; i < row.size(); ++i) {
        Object *a = row[i - 1], *b = row[i];
        EXPECT_FLOAT_EQ(b->position().y, -7);
        EXPECT_GT(b->position().x, x) << "platform " << i << " is not ahead";
        float gap =
            (b->position().x - b->lossyScale().x / 2) - (a->position().x + a->lossyScale().x / 2);
        EXPECT_GE(gap, 3 - 1e-3f);
        EXPECT_LE(gap, 6 + 1e-3f);
    }
    // Carried along at a walk: the row never runs short, never keeps a platform far behind,
    // and always has ground ahead.
    runEndlessly();
    for (int second = 0; second < 40; ++second) {
        h.stepSeconds(1);
        row = platforms();
        // A platform that fell behind in the frame just ended is replaced in the next one.
        if (row.size() < 5) h.step(), row = platforms();
        x = player()->position().x;
        ASSERT_GE(row.size(), 5u) << "at " << second << " s";
        for (Object* p : row) {
            if (!p->destroying()) {
                EXPECT_LE(x - p->position().x, 14.0f + 4.0f / 60) << "a platform left far behind";
            }
        }
        EXPECT_GT(row.back()->position().x, x) << "no platform ahead at " << second << " s";
    }
}

// An endless run along the real course: the stages far behind the character go back to the
// pool and are placed again, so the pool stays at a handful of copies however long it runs.
TEST_F(GameScene, TheStagePoolStaysSmallInAnEndlessRun) {
    enter();
    waitForControl();
    runEndlessly();
    h.stepSeconds(600);  // ten minutes, about 2,400 units of course
    EXPECT_GT(player()->position().x, 2000.0f);
    EXPECT_LE(run().m_stageSpawnPool.size(), 25u) << "new copies instead of reused ones";
    EXPECT_LE(run().m_stageSpawnPoolUsed.size(), 15u);
    float x = player()->position().x;
    for (const ObjectHandle& hd : run().m_stageSpawnPool) {
        if (Object* stage = hd.get(); stage && stage->activeSelf()) {
            EXPECT_GT(stage->position().x, x - 30.0f) << "a stage far behind is still out";
        }
    }
}

// A raft scrolls over the character's head while a held shout keeps it jumping. Meeting the
// raft from below is no ground to stand on: the shout does not glue the character under the
// raft, to be carried off over the water for as long as the voice holds. (Scraping the raft
// drags it along a little, as a moving platform would; past the end of the ground it falls.)
TEST_F(GameScene, AHeldShoutDoesNotCarryTheCharacterAwayUnderARaft) {
    enter();
    waitForControl();
    // The course's moving-platform stage, put where its raft passes just over the head.
    Vec3 at = player()->position();
    Object* stage = instantiate(h.world(), TemplateRef{"StageMovingPlatform"});
    ASSERT_NE(stage, nullptr);
    Object* raft = stage->findChild("Raft");
    ASSERT_NE(raft, nullptr);
    Vec3 offset = raft->localPosition();
    stage->setPosition({at.x + 1.0f - offset.x, at.y + 1.2f - offset.y, 0});
    Object* ground = h.find("FirstPlatform");
    const float groundEnds = ground->position().x - ground->lossyScale().x / 2;
    shout();
    float leftmostAlive = at.x;
    // Until it dies (the scene then starts again) or for half a minute.
    for (int frame = 0; frame < 60 * 30 && !jumper().isDead; ++frame) {
        leftmostAlive = std::min(leftmostAlive, player()->position().x);
        h.step();
    }
    EXPECT_GT(leftmostAlive, groundEnds - 1.5f) << "carried alive out over the water";
}

}  // namespace
