// The shipped "GameScene" played through the harness with a synthetic microphone, the way a
// player plays it: a loud voice over the first gap, a fall and the reload, the pause panel's
// buttons, a silent microphone, and the best score reaching the menu's leaderboard view.
#include <gtest/gtest.h>

#include <algorithm>
#include <numbers>

#include "engine/audio/AudioModule.h"
#include "engine/audio/Mixer.h"
#include "engine/core/Contact.h"
#include "engine/physics/Body.h"
#include "engine/render/Camera.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/LocalSocialService.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "game/modes/runner/RunnerCourse.h"
#include "game/modes/runner/SoundSC.h"
#include "game/services/InterstitialAd.h"
#include "game/voice/HandControl.h"
#include "tests/support/OfferSeen.h"

using namespace vox;
using game::SoundSC;

namespace {

// The sine amplitude whose mean magnitude times the runner's sensitivity (100) is `loudness`.
float amplitudeFor(float loudness) {
    return loudness / 100 * std::numbers::pi_v<float> / 2;
}

struct RunnerScene : ::testing::Test {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    SyntheticMicrophone* mic = nullptr;

    void SetUp() override {
        mic = &mics.add("Test mic");
        mic->silence();
        voxtest::offerSeen(h.engine());
    }
    void enter() {
        ASSERT_FALSE(h.loadScene("GameScene")) << "the GameScene scene did not load";
        h.step();
    }
    Object* player() { return h.find("PlayerSprite"); }
    SoundSC& runner() { return *player()->get<SoundSC>(); }
    // A voice of this loudness for the runner (with the slider where it starts).
    void voice(float loudness) { mic->sine(amplitudeFor(loudness), 220); }
    // How much of the level meter's bar its cover hides (1: no voice at all).
    float meterCover() { return h.component<Image>("MicLevelCover")->fillAmount(); }
    std::string text(const std::string& object) {
        Text* t = h.component<Text>(object);
        return t ? t->text() : std::string();
    }
};

TEST_F(RunnerScene, TheRunnerStaysClearOfTheTopLeftPanelsEvenOnItsHighestLeaps) {
    enter();
    UiModule* ui = h.engine().module<UiModule>();
    float panelsRight = 0, panelsBottom = 1e9f;
    for (const UiModule::Entry& e : ui->layout())
        if (e.object->name() == "SensitivityPanel" || e.object->name() == "RunnerVoiceSettings") {
            panelsRight = std::max(panelsRight, e.rect.x + e.rect.w);
            panelsBottom = std::min(panelsBottom, e.rect.y);
        }
    ASSERT_GT(panelsRight, 0);
    // The loudest leaps there are, run after run.
    voice(runner().thresholds().jump * 3);
    float highest = -1e9f;
    for (int frame = 0; frame < 6 * 60; ++frame) {
        h.step();
        const Vec2 c = Camera::main(h.world())->worldToCanvas(player()->position().xy() - Vec2{0.7f, 0});
        highest = std::max(highest, c.y);
        if (c.y > panelsBottom) {
            ASSERT_GT(c.x, panelsRight) << "behind the panels at frame " << frame;
        }
    }
    EXPECT_GT(highest, panelsBottom) << "no leap went as high as the panels";
}

TEST_F(RunnerScene, SilenceLeavesTheRunnerStanding) {
    enter();
    const float x = player()->position().x;
    h.stepSeconds(2);
    EXPECT_NEAR(player()->position().x, x, 1e-4f);
    EXPECT_EQ(runner().currentScore(), 0);
    EXPECT_EQ(meterCover(), 1) << "the level meter shows nothing";
}

TEST_F(RunnerScene, ALoudSteadyVoiceRunsTheRunnerToTheFirstScoreTrigger) {
    enter();
    // Above the jumping threshold all the time, it hops along; at this loudness the hops carry it
    // over the first gap.
    voice(runner().thresholds().jump * 1.5f);
    EXPECT_TRUE(h.stepUntil([&] { return runner().currentScore() >= 1; }, 6))
        << "at x = " << player()->position().x;
    EXPECT_EQ(text("InGameScoreText"), "1");
    EXPECT_FALSE(runner().fallen());
    EXPECT_LT(meterCover(), 0.2f) << "the level meter shows the voice in the jumping zone";
    // The live microphone is measured, never played: nothing reached the speakers.
    EXPECT_EQ(h.engine().module<AudioModule>()->mixer().lastPeak(), 0.0f);
}

// A player who hums to run and shouts, a little above the jumping threshold, just before each
// gap: the course must stay clearable that way at the slider's start value, all the way through
// the stretch where it grows harder.
TEST_F(RunnerScene, ABotThatShoutsAtEveryEdgeClearsTheCourse) {
    enter();
    const SoundSC::Thresholds t = runner().thresholds();
    const auto* course = h.component<game::RunnerCourse>("Course");
    ASSERT_NE(course, nullptr);
    float shoutUntil = -1;
    int frames = 0;
    while (!runner().fallen() && frames++ < 60 * 120) {
        const float x = player()->position().x;
        float edge = 1e9f;
        for (const auto& p : course->pieces())
            if (p.right > x) edge = std::min(edge, p.right);
        const float now = float(h.time().time);
        const bool grounded = player()->get<Body>()->velocity().y == 0;
        if (grounded && edge - x < 0.5f && now > shoutUntil + 0.3f) shoutUntil = now + 0.12f;
        voice(now < shoutUntil ? t.jump * 1.15f : (t.walk + t.jump) / 2);
        h.step();
    }
    EXPECT_FALSE(runner().fallen()) << "fell at x = " << player()->position().x << " after "
                                    << runner().currentScore() << " points";
    EXPECT_GE(runner().currentScore(), 50) << "two minutes of running";
}

// A hum runs the runner off the first edge: the fall sound, one interstitial request, and the
// scene again 2.3 s later (the reload 2 s after the fall, then the 0.3 s of the routine).
TEST_F(RunnerScene, AFallReloadsTheSceneAfterTwoPointThreeSeconds) {
    enter();
    const SoundSC::Thresholds t = runner().thresholds();
    voice((t.walk + t.jump) / 2);
    const int32_t requests = game::InterstitialAd::countPress(h.engine());
    ASSERT_TRUE(h.stepUntil([&] { return runner().fallen(); }, 6));
    const double fellAt = h.time().time;
    EXPECT_EQ(game::InterstitialAd::countPress(h.engine()), requests + 1);
    EXPECT_TRUE(h.findAny("GameOverPanel")->activeSelf());
    const Object* before = player();
    ASSERT_TRUE(h.stepUntil([&] { return player() != before; }, 4));
    EXPECT_NEAR(h.time().time - fellAt, 2.3, 1.5 / 60);
    EXPECT_EQ(h.engine().scenes().activeName(), "GameScene");
    EXPECT_FALSE(runner().fallen()) << "a new run";
    EXPECT_EQ(text("InGameScoreText"), "0");
    EXPECT_EQ(game::InterstitialAd::countPress(h.engine()), requests + 1);
}

TEST_F(RunnerScene, ThePausePanelResumesRetriesAndGoesHome) {
    enter();
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    EXPECT_EQ(h.time().timeScale, 0);
    EXPECT_TRUE(h.find("PausePanel") != nullptr);
    ASSERT_TRUE(vox::testing::click(h, "ResumeButton"));
    EXPECT_EQ(h.time().timeScale, 1);
    EXPECT_EQ(h.find("PausePanel"), nullptr);

    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    const Object* before = player();
    ASSERT_TRUE(vox::testing::click(h, "RetryButton"));
    ASSERT_TRUE(h.stepUntil([&] { return player() != before; }, 1));
    EXPECT_EQ(h.engine().scenes().activeName(), "GameScene");
    EXPECT_EQ(h.time().timeScale, 1);

    h.step();
    ASSERT_TRUE(vox::testing::click(h, "PauseButton"));
    ASSERT_TRUE(vox::testing::click(h, "HomeButton"));
    h.stepSeconds(0.25);
    EXPECT_EQ(h.engine().scenes().activeName(), "GameScene");
    h.stepSeconds(0.1);
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
    EXPECT_EQ(h.time().timeScale, 1);
}

TEST_F(RunnerScene, TheBackKeyPausesTheRunAndResumesIt) {
    enter();
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    ASSERT_EQ(h.time().timeScale, 0);
    EXPECT_TRUE(h.find("PausePanel"));
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "GameScene");
    EXPECT_FALSE(h.find("PausePanel"));
    EXPECT_EQ(h.time().timeScale, 1);
}

TEST_F(RunnerScene, TheNoSignalNoticeOffersToPlayWithoutAVoice) {
    enter();
    h.stepSeconds(3.2);
    ASSERT_TRUE(h.findAny("NoSignalNotice")->activeInHierarchy());
    ASSERT_TRUE(vox::testing::click(h, "NoSignalUseHands"));
    h.step(2);
    EXPECT_TRUE(game::HandControl::enabled(h.engine()));
    EXPECT_FALSE(h.findAny("NoSignalNotice")->activeInHierarchy());
}

TEST_F(RunnerScene, ASilentMicrophoneBringsTheNoSignalNotice) {
    enter();
    h.stepSeconds(2.9);
    EXPECT_FALSE(h.findAny("NoSignalNotice")->activeInHierarchy());
    h.stepSeconds(0.2);
    EXPECT_TRUE(h.findAny("NoSignalNotice")->activeInHierarchy());
    voice(5);
    EXPECT_TRUE(
        h.stepUntil([&] { return !h.findAny("NoSignalNotice")->activeInHierarchy(); }, 0.1));
}

// The best score goes to the leaderboard the menu's button shows.
TEST_F(RunnerScene, TheBestScoreReachesTheMenusLeaderboard) {
    enter();
    h.stepSeconds(1);  // signed in by the services' start-up
    for (int i = 0; i < 3; ++i)
        runner().onTriggerBegin([] {
            Contact c;
            c.otherTag = "Score";
            c.trigger = true;
            return c;
        }());
    h.stepSeconds(1);
    EXPECT_TRUE(h.logged("score submission successful"));
    ASSERT_FALSE(h.loadScene("Menu"));
    h.stepSeconds(1);
    SocialOverlay& overlay = h.engine().module<PlatformServices>()->localSocial()->overlay();
    overlay.close();
    ASSERT_TRUE(vox::testing::click(h, "Leaderboard"));
    h.stepSeconds(0.5);
    ASSERT_TRUE(overlay.visible());
    ASSERT_FALSE(overlay.rows().empty());
    EXPECT_NE(overlay.rows()[0].text.find("— 3"), std::string::npos) << overlay.rows()[0].text;
}

}  // namespace
