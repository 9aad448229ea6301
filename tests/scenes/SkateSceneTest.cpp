// The shipped "Skate" scene played through the harness: a run that ends on an obstacle, the
// pause button, the speed-up, the tiles at a high speed, a replayed run of taps, and the ways
// back to the menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/SoundSource.h"
#include "engine/input/Key.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/InputDriver.h"
#include "game/modes/skate/CameraShake.h"
#include "game/services/InterstitialAd.h"
#include "game/shell/PlayerKeys.h"
#include "game/shell/TextPrefs.h"
#include "tests/game/modes/skate/SkateSceneFixture.h"

using namespace vox;

namespace {

using SkateRun = skatetest::SkateScene;

// A tenth of a point for every physics step of the run, and the label shows its whole part,
// whatever the speed-up does to the number of steps in a frame.
TEST_F(SkateRun, TheScoreGrowsATenthEveryPhysicsStep) {
    enter();
    clearCourse();
    const float start = player().score;
    int steps = 0;
    for (int frame = 0; frame < 600; ++frame) {
        h.step();
        steps += h.time().fixedStepsThisFrame;
    }
    ASSERT_FALSE(player().isDead);
    EXPECT_GT(steps, 500) << "the run has sped up (10 s at 0.02 s a step is 500)";
    EXPECT_NEAR(player().score - start, 0.1f * float(steps), 0.05f);
    EXPECT_EQ(scoreText(), std::to_string(int(player().score)));
}

TEST_F(SkateRun, AnObstacleStopsTheScoreShakesTheCameraAndStartsAgainASecondLater) {
    enter();
    const int requests = game::InterstitialAd::countPress(h.engine());
    // Nobody taps: the first obstacle ends the run.
    double fastest = 0;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            fastest = std::max(fastest, h.time().timeScale);
            return player().isDead;
        },
        30.0));
    ASSERT_GT(fastest, 1);
    EXPECT_EQ(h.time().timeScale, 1) << "a dead run goes on at normal speed";
    const std::string frozen = scoreText();
    const float points = player().score;
    ObjectHandle first = skater()->handle();
    auto* shake = h.find("Main Camera")->get<game::CameraShake>();
    h.stepSeconds(0.85);
    EXPECT_TRUE(first.get()) << "started again too early";
    EXPECT_EQ(scoreText(), frozen);
    EXPECT_EQ(player().score, points);
    EXPECT_TRUE(shake->isShaking());
    EXPECT_GE(shake->intensity(), 0.028f - 1e-6f) << "not shaking at full strength";
    h.stepSeconds(0.2);
    ASSERT_FALSE(first.get()) << "the scene did not start again";
    EXPECT_EQ(scoreText(), "0");
    // Two requests per ended run (the run's own and the skater's ShowAdSkate), so every run
    // ends with one interstitial.
    EXPECT_EQ(game::InterstitialAd::countPress(h.engine()), requests + 2);
    EXPECT_EQ(h.countLogged("Showing Ad: "), 1);
}

TEST_F(SkateRun, PausingAtAHigherSpeedResumesAtNormalSpeed) {
    enter();
    clearCourse();
    h.time().timeScale = 1.5;
    auto* button = h.find("PauseButton")->get<SpriteRenderer>();
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    EXPECT_EQ(h.time().timeScale, 0);
    EXPECT_EQ(button->sprite(), "skate_btn_play");
    const std::vector<float> tiles = tileXs();
    const float score = player().score;
    // Nothing moves, and a tap while paused does not wait to jump at the resume.
    vox::testing::clickAt(h, {960, 300});
    h.step(30);
    EXPECT_EQ(tileXs(), tiles);
    EXPECT_EQ(player().score, score);
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    EXPECT_EQ(h.time().timeScale, 1);
    EXPECT_EQ(button->sprite(), "skate_btn_pause");
    EXPECT_EQ(h.find("PauseButton")->localScale().x, 1);
    h.step(5);
    EXPECT_LT(std::abs(body().velocity().y), 1) << "the tap made while paused jumped";
}

TEST_F(SkateRun, TheGameSpeedsUpEveryTwentySecondsOfGameTime) {
    enter();
    clearCourse();
    EXPECT_NEAR(h.time().timeScale, 1.1, 1e-9);
    const double start = h.time().time;
    ASSERT_TRUE(h.stepUntil([&] { return h.time().time - start > 19.9; }, 30));
    EXPECT_NEAR(h.time().timeScale, 1.1, 1e-9);
    ASSERT_TRUE(h.stepUntil([&] { return h.time().time - start > 20.1; }, 1));
    EXPECT_NEAR(h.time().timeScale, 1.2, 1e-9);
    ASSERT_TRUE(h.stepUntil([&] { return h.time().time - start > 40.1; }, 30));
    EXPECT_NEAR(h.time().timeScale, 1.3, 1e-9);
    EXPECT_FALSE(player().isDead);
}

// At a high time scale a frame runs many physics steps; the tiles must still come one for one
// and keep their spacing, or the road breaks up. (A tile made during this frame's steps starts
// moving with the next frame, where it makes up the steps it missed; until then it waits at
// x = 10, out of sight.)
TEST_F(SkateRun, TheRoadHoldsTogetherAtHighSpeed) {
    enter();
    clearCourse();
    const float home = skater()->position().x;
    float worstGap = 0, widestGap = 100;
    size_t fewest = 100, most = 0;
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // From 8 to 38 physics steps a frame, so tiles run out in every step of a frame.
        h.time().timeScale = 10 + frame * 0.03;
        h.step();
        std::vector<float> xs = tileXs();
        fewest = std::min(fewest, xs.size());
        most = std::max(most, xs.size());
        if (xs.back() == game::Player::kTileStartX) xs.pop_back();
        for (size_t i = 1; i < xs.size(); ++i) {
            worstGap = std::max(worstGap, xs[i] - xs[i - 1]);
            widestGap = std::min(widestGap, xs[i] - xs[i - 1]);
        }
    }
    EXPECT_EQ(fewest, 4u);
    EXPECT_EQ(most, 4u);
    EXPECT_LE(worstGap, 5.06f);
    EXPECT_GE(widestGap, 4.94f);
    EXPECT_FALSE(player().isDead);
    EXPECT_EQ(skater()->position().x, home) << "the skater crept along the road";
}

// A recorded run of taps, replayed as a player's input: it clears the first obstacles.
TEST(SkateReplay, TheRecordedTapsClearTheFirstObstacles) {
    const std::string script = std::string(VOX_SOURCE_DIR) + "/tests/scenes/SkateTaps.json";
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    vox::testing::HarnessOptions o;
    o.options.extra["--input-script"] = {script};
    vox::testing::Harness h(o);
    ASSERT_FALSE(h.loadScene("Skate"));
    h.step();
    Object* skater = h.find("Skater");
    ObjectHandle run = skater->handle();
    auto& player = *skater->get<game::Player>();
    int jumps = 0, cleared = 0;
    std::vector<ObjectHandle> behind;
    for (int frame = 0; frame < 60 * 28 && run.get(); ++frame) {
        bool could = player.canJump;
        h.step();
        if (!run.get()) break;
        if (could && !player.canJump) ++jumps;
        for (Object* o : h.world().objects())
            if (o->tag() == "Enemy" && o->position().x < skater->position().x - 1 &&
                std::find(behind.begin(), behind.end(), o->handle()) == behind.end()) {
                behind.push_back(o->handle());
                ++cleared;
            }
        ASSERT_FALSE(player.isDead) << "hit an obstacle after " << cleared << " cleared";
    }
    ASSERT_TRUE(run.get()) << "the run started again";
    EXPECT_EQ(jumps, 8);
    EXPECT_GE(cleared, 5);
}

TEST_F(SkateRun, TheMenuButtonGoesBackAtNormalSpeed) {
    enter();
    h.time().timeScale = 1.7;
    ASSERT_TRUE(vox::testing::click(h, "MenuButton"));
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
    EXPECT_EQ(h.time().timeScale, 1);
}

TEST_F(SkateRun, TheBackKeyWhilePausedResumesAndTheMenuButtonLeavesTheMenuRunning) {
    enter();
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    ASSERT_EQ(h.time().timeScale, 0);
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Skate");
    EXPECT_EQ(h.time().timeScale, 1);
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    ASSERT_EQ(h.time().timeScale, 0);
    ASSERT_TRUE(vox::testing::click(h, "MenuButton"));
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
    EXPECT_EQ(h.time().timeScale, 1);
}

}  // namespace

namespace {

struct MusicCase {
    bool muted;
    int tried;     // "_try"
    float stored;  // "Volume", when tried
    float heard;
};

TEST_F(SkateRun, TheSkateMusicPlaysUnderTheMenusSoundSettings) {
    const MusicCase cases[] = {
        {false, 0, 0, 0.5f}, {false, 1, 0.3f, 0.3f}, {true, 1, 0.3f, 0}, {true, 0, 0, 0}};
    for (const MusicCase& c : cases) {
        h.restart();
        game::TextPrefs::shared(h.engine()).writeFlag(game::keys::kMute, c.muted);
        progressStore(h.engine()).writeInt(game::keys::kVolumeTried, c.tried);
        if (c.tried) progressStore(h.engine()).writeFloat(game::keys::kVolume, c.stored);
        enter();
        h.step();
        auto* music = h.component<SoundSource>("SkateMusic");
        ASSERT_TRUE(music);
        EXPECT_EQ(music->clipName(), "skateMusic");
        EXPECT_TRUE(music->playing());
        EXPECT_TRUE(music->loop());
        EXPECT_FLOAT_EQ(music->volume(), c.heard) << c.muted << " " << c.tried;
    }
    game::TextPrefs::shared(h.engine()).writeFlag(game::keys::kMute, false);
}

}  // namespace
