// The voice runner on a strip of ground, fed by a synthetic microphone: what each loudness does,
// the slider's limits, scoring, the best score and its submission, the fall, the pause, the
// delayed loads and the microphone's start, give-up and restart.
#include "game/modes/runner/SoundSC.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "engine/audio/SoundSource.h"
#include "engine/core/Contact.h"
#include "engine/physics/Body.h"
#include "engine/physics/Collider.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/PlatformServices.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/services/InterstitialAd.h"

using namespace vox;
using game::SoundSC;

namespace {

// A sample value whose mean magnitude is exact in floats: 256 of them sum to 8 exactly.
constexpr float kLevel = 1.0f / 32;

// The runner standing on a long ground strip, with a slider that reaches past both ends of the
// runner's range, a score text, both panels, a button sound and the interstitial wrapper.
struct RunnerFixture {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    SyntheticMicrophone* mic = nullptr;
    Object* player = nullptr;
    SoundSC* runner = nullptr;
    Body* body = nullptr;
    Slider* slider = nullptr;
    Text* score = nullptr;
    Object* pausePanel = nullptr;
    Object* gameOverPanel = nullptr;
    SoundSource* buttons = nullptr;

    explicit RunnerFixture(bool withGameOverPanel = true) {
        mic = &mics.add("Test mic");
        World& w = h.world();
        Object* ground = w.create("Ground");
        ground->setTag("Ground");
        ground->setPosition({0, -1});
        ground->add<Collider>()->setBox({400, 1});

        slider = w.create("SensitivitySlider")->add<Slider>();
        slider->setRange(-1, 2);
        slider->setValue(1);
        score = w.create("InGameScoreText")->add<Text>();
        pausePanel = w.create("PausePanel");
        pausePanel->setActive(false);
        gameOverPanel = w.create("GameOverPanel");
        gameOverPanel->setActive(false);
        buttons = w.create("ButtonSounds")->add<SoundSource>();
        buttons->setClipName("click");
        w.create("InterstitialAd")->add<game::InterstitialAd>();

        player = w.create("PlayerSprite");
        player->setTag("Player");
        player->setPosition({0, -0.04f});
        body = player->add<Body>();
        body->setFixedRotation(true);
        auto* round = player->add<Collider>();
        round->setCircle(0.46f);
        round->setMaterial(0, 0);
        player->add<SoundSource>();
        runner = player->add<SoundSC>();
        runner->pausePanel = pausePanel->handle();
        if (withGameOverPanel) runner->gameOverPanel = gameOverPanel->handle();
        runner->buttonAudioSource = buttons;
        runner->gameOverSound = "fall";
    }
    // A steady microphone signal of one value.
    void hold(float sample) { mic->constant(sample); }
    // Settled on the ground, with the tap full of what the microphone gives now.
    void settle() { h.stepSeconds(0.5); }
    // Takes the runner off the ground and lets it float at a vertical speed that stays put.
    void airborne(float vy) {
        body->teleport({player->position().x, 5});
        body->setGravityScale(0);
        body->setVelocity({0, vy});
    }
    static Contact touching(const std::string& tag) {
        Contact c;
        c.otherTag = tag;
        c.trigger = true;
        return c;
    }
};

struct LoudnessCase {
    const char* what;
    float sensitivity;  // with kLevel on the microphone, loudness = sensitivity / 32
    float slider;
    float vy;  // NaN: standing on the ground
    float wantVx, wantVy;
};

void PrintTo(const LoudnessCase& c, std::ostream* os) {
    *os << c.what;
}

class RunnerLoudness : public ::testing::TestWithParam<LoudnessCase> {};

constexpr float kOnGround = std::numeric_limits<float>::quiet_NaN();

TEST_P(RunnerLoudness, SetsTheVelocity) {
    const LoudnessCase c = GetParam();
    RunnerFixture f;
    // Deaf while it settles on the ground and the tap fills with the signal.
    f.runner->sensitivity = 0;
    f.slider->setValue(c.slider);
    f.hold(c.sensitivity == 0 ? 0.0f : kLevel);
    f.settle();
    ASSERT_EQ(f.body->velocity().y, 0.0f) << "a runner on the ground stands still vertically";
    if (c.vy == c.vy) f.airborne(c.vy);
    f.runner->sensitivity = c.sensitivity;
    f.h.step();
    EXPECT_EQ(f.body->velocity().x, c.wantVx);
    EXPECT_FLOAT_EQ(f.body->velocity().y, c.wantVy);
}

INSTANTIATE_TEST_SUITE_P(
    SliderAtOne, RunnerLoudness,
    ::testing::Values(
        LoudnessCase{"silence while falling stops the run only", 0, 1, -2, 0, -2},
        LoudnessCase{"exactly 3 does not move it", 96, 1, kOnGround, 0, 0},
        LoudnessCase{"3.01 runs it", 96.32f, 1, kOnGround, 5, 0},
        LoudnessCase{"exactly 10 at rest jumps at 10/3", 320, 1, kOnGround, 5, 10.0f / 3},
        LoudnessCase{"just under 10 at rest only runs", 319.9f, 1, kOnGround, 5, 0},
        LoudnessCase{"30 at rest jumps at 10", 960, 1, kOnGround, 5, 10},
        LoudnessCase{"above J while rising only runs", 480, 1, 2, 5, 2},
        LoudnessCase{"above J while falling only runs", 480, 1, -2, 5, -2},
        LoudnessCase{"half the slider doubles both thresholds", 320, 0.5f, kOnGround, 5, 0},
        LoudnessCase{"a slider below 0.01 counts as 0.01", 9600, -0.5f, kOnGround, 0, 0}));

TEST(RunnerRules, ThresholdsAndTheSliderLimits) {
    EXPECT_EQ(SoundSC::thresholdsFor(1).walk, 3);
    EXPECT_EQ(SoundSC::thresholdsFor(1).jump, 10);
    EXPECT_FLOAT_EQ(SoundSC::thresholdsFor(0.01f).walk, 300);
    EXPECT_FLOAT_EQ(SoundSC::thresholdsFor(0.01f).jump, 1000);
    EXPECT_EQ(SoundSC::clampSlider(-3), 0.01f);
    EXPECT_EQ(SoundSC::clampSlider(7), 1.0f);
    EXPECT_EQ(SoundSC::clampSlider(std::numeric_limits<float>::quiet_NaN()), 1.0f);
}

TEST(RunnerBehaviour, TheSliderSnapsBackIntoItsRange) {
    RunnerFixture f;
    f.settle();
    f.slider->setValue(-0.5f);
    f.h.step();
    EXPECT_EQ(f.slider->value(), 0.01f);
    f.slider->setValue(1.5f);
    f.h.step();
    EXPECT_EQ(f.slider->value(), 1.0f);
    f.slider->setValue(0.4f);
    f.h.step();
    EXPECT_EQ(f.slider->value(), 0.4f);
}

TEST(RunnerBehaviour, OnlyScoreTriggersCount) {
    RunnerFixture f;
    f.settle();
    f.runner->onTriggerBegin(RunnerFixture::touching("Coin"));
    f.runner->onTriggerBegin(RunnerFixture::touching("Ground"));
    EXPECT_EQ(f.runner->currentScore(), 0);
    EXPECT_EQ(f.score->text(), "0");
    EXPECT_FALSE(progressStore(f.h.engine()).contains(SoundSC::kHighScoreKey));
    f.runner->onTriggerBegin(RunnerFixture::touching("Score"));
    EXPECT_EQ(f.runner->currentScore(), 1);
    EXPECT_EQ(f.score->text(), "1");
    EXPECT_TRUE(f.h.logged("score"));
}

TEST(RunnerBehaviour, BeatingTheBestStoresItAtOnceAndSubmitsItOnce) {
    RunnerFixture f;
    Text* resultScore = f.h.world().create("ResultScore")->add<Text>();
    Text* resultBest = f.h.world().create("ResultBest")->add<Text>();
    f.runner->currentScoreText = resultScore;
    f.runner->highScoreText = resultBest;
    SocialService& social = f.h.engine().module<PlatformServices>()->social();
    social.signIn({});
    progressStore(f.h.engine()).writeInt(SoundSC::kHighScoreKey, 10);
    ASSERT_TRUE(f.h.stepUntil([&] { return social.signedIn(); }, 2));
    EXPECT_EQ(f.runner->highScore, 10);
    EXPECT_EQ(resultBest->text(), "10");

    for (int i = 0; i < 10; ++i) f.runner->onTriggerBegin(RunnerFixture::touching("Score"));
    EXPECT_EQ(progressStore(f.h.engine()).readInt(SoundSC::kHighScoreKey), 10) << "ten only equals the best";
    f.runner->onTriggerBegin(RunnerFixture::touching("Score"));
    EXPECT_EQ(progressStore(f.h.engine()).readInt(SoundSC::kHighScoreKey), 11);
    EXPECT_EQ(f.runner->highScore, 11);
    EXPECT_EQ(resultScore->text(), "11");
    EXPECT_EQ(resultBest->text(), "11");

    f.h.stepSeconds(1.5);
    EXPECT_EQ(f.h.countLogged("score submission successful"), 1);
    std::vector<LeaderboardEntry> board;
    social.loadScores(f.runner->GP_LEADERBOARD_ID,
                      [&](bool, const std::vector<LeaderboardEntry>& e) { board = e; });
    f.h.stepSeconds(1);
    ASSERT_EQ(board.size(), 1u);
    EXPECT_EQ(board[0].score, 11);
}

TEST(RunnerBehaviour, ARefusedSubmissionIsOnlyLogged) {
    RunnerFixture f;
    f.settle();  // signed out: the service refuses the report
    f.runner->onTriggerBegin(RunnerFixture::touching("Score"));
    f.h.stepSeconds(1.5);
    EXPECT_TRUE(f.h.logged("score submission failed", LogLevel::Warning));
    EXPECT_EQ(progressStore(f.h.engine()).readInt(SoundSC::kHighScoreKey), 1) << "kept on the device";
}

// A fall below −7 once per run: the fall sound, one advert request, the reload in 2 s. The
// fixture has no result panel here, so a second fall really is looked at (and refused).
TEST(RunnerBehaviour, OnlyTheFirstFallOfARunCounts) {
    RunnerFixture f(false);
    f.settle();
    const int32_t requests = game::InterstitialAd::countPress(f.h.engine());
    f.body->teleport({0, -7.5f});
    f.h.step();
    EXPECT_TRUE(f.runner->fallen());
    EXPECT_TRUE(f.buttons->playing()) << "the fall sound";
    EXPECT_EQ(game::InterstitialAd::countPress(f.h.engine()), requests + 1);
    EXPECT_TRUE(f.runner->isInvoking("Retry"));

    f.buttons->stop();
    f.body->setGravityScale(0);
    f.body->teleport({0, 0});
    f.h.step();
    f.body->teleport({0, -8});
    f.h.step();
    EXPECT_FALSE(f.buttons->playing());
    EXPECT_EQ(game::InterstitialAd::countPress(f.h.engine()), requests + 1);
}

TEST(RunnerBehaviour, AFallShowsTheResultsAndTheRunnerStandsStill) {
    RunnerFixture f;
    f.settle();
    f.body->teleport({0, -7.01f});
    f.h.step();
    EXPECT_TRUE(f.gameOverPanel->activeSelf());
    f.runner->sensitivity = 960;
    f.hold(kLevel);
    f.h.stepSeconds(0.3);
    EXPECT_EQ(f.runner->loudness, 0) << "the frame does nothing while the result panel shows";
}

TEST(RunnerBehaviour, PauseStopsTheRunUntilResumed) {
    RunnerFixture f;
    f.runner->sensitivity = 160;  // loudness 5: a run
    f.hold(kLevel);
    f.settle();
    f.runner->PausePressed();
    EXPECT_EQ(f.h.time().timeScale, 0);
    EXPECT_TRUE(f.pausePanel->activeSelf());
    const float x = f.player->position().x;
    f.h.stepSeconds(0.5);
    EXPECT_EQ(f.player->position().x, x);
    f.runner->Resume();
    EXPECT_EQ(f.h.time().timeScale, 1);
    EXPECT_FALSE(f.pausePanel->activeSelf());
    f.h.stepSeconds(0.5);
    EXPECT_GT(f.player->position().x, x + 2);

    // Over the result panel the pause button does nothing.
    f.gameOverPanel->setActive(true);
    f.runner->PausePressed();
    EXPECT_EQ(f.h.time().timeScale, 1);
    EXPECT_FALSE(f.pausePanel->activeSelf());
}

TEST(RunnerBehaviour, StartAfterDelayWithAnotherIndexLoadsNothing) {
    RunnerFixture f;
    f.settle();
    f.runner->startRoutine(f.runner->StartAfterDelay(2), "StartAfterDelay");
    f.h.stepSeconds(1);
    EXPECT_EQ(f.h.find("PlayerSprite"), f.player) << "the runner's world is still there";
    EXPECT_EQ(f.h.engine().scenes().activeName(), "");
}

TEST(RunnerBehaviour, HomeAfterAFallGoesHomeNotBackIntoTheRun) {
    RunnerFixture f;
    f.settle();
    f.body->teleport({0, -8});
    f.h.step();
    ASSERT_TRUE(f.runner->isInvoking("Retry"));
    f.runner->Home();
    EXPECT_FALSE(f.runner->isInvoking("Retry"));
}

// What a physics step sees of the runner's loudness.
struct LoudnessProbe : vox::Behaviour {
    SoundSC* runner = nullptr;
    float seen = -1;
    void onFixedStep() override { seen = runner->loudness; }
};

TEST(RunnerMicrophone, ThePhysicsStepsOfAFrameSeeThatFramesVoice) {
    RunnerFixture f;
    f.runner->sensitivity = 160;
    auto* probe = f.h.world().create("Probe")->add<LoudnessProbe>();
    probe->runner = f.runner;
    f.mic->setBlock(0);                // every frame brings exactly its own samples
    f.h.time().fixedDelta = 1.0 / 60;  // and has its physics step, as the runner's scene does
    f.settle();
    f.hold(kLevel);
    f.h.step();
    EXPECT_FLOAT_EQ(probe->seen, 5) << "the samples pulled this frame, measured before its step";
}

TEST(RunnerMicrophone, ARefusedMicrophoneIsSaidAndHeardAsSilence) {
    RunnerFixture f;
    f.mic->setFailsToOpen(true);
    f.h.step();
    EXPECT_TRUE(f.h.logged("no microphone records", LogLevel::Warning));
    EXPECT_TRUE(f.runner->listening());
    EXPECT_TRUE(f.runner->hearsSilence());
    f.h.stepSeconds(1.8);
    EXPECT_FALSE(f.h.logged("within 2 s", LogLevel::Warning));
    f.h.stepSeconds(0.3);
    EXPECT_TRUE(f.h.logged("within 2 s", LogLevel::Warning));
}

TEST(RunnerMicrophone, TheDefaultMicrophoneIsHeardFromItsFirstSamples) {
    RunnerFixture f;
    f.mics.add("Second mic");
    f.runner->sensitivity = 160;
    f.hold(kLevel);
    f.h.step(3);
    EXPECT_EQ(f.mic->opens(), 1) << "the first microphone is the default";
    EXPECT_EQ(f.mics.get("Second mic")->opens(), 0);
    EXPECT_TRUE(f.h.logged("recording started"));
    EXPECT_FLOAT_EQ(f.runner->GetAveragedVolume(), kLevel);
    EXPECT_FALSE(f.runner->hearsSilence());
}

// The recording starts afresh every 300 s of game time; a steady voice must not notice.
TEST(RunnerMicrophone, TheRestartAfter300SecondsLeavesNoGap) {
    RunnerFixture f;
    f.runner->sensitivity = 160;  // loudness 5: a run
    f.mic->sine(0.05f, 300);      // mean magnitude about 0.032: loudness about 5
    f.settle();
    f.airborne(0);
    f.h.stepSeconds(299.5);
    ASSERT_EQ(f.mic->opens(), 1);
    int stalls = 0;
    for (int i = 0; i < 60; ++i) {
        f.h.step();
        if (f.body->velocity().x != 5) ++stalls;
    }
    EXPECT_EQ(f.mic->opens(), 2) << "the microphone was started again";
    EXPECT_EQ(stalls, 0);
}

}  // namespace
