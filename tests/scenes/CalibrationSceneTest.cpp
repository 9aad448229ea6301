// The voice calibration played through the harness with recorded rooms: a noisy room (white
// noise at −45 dB on the game's scale) with a hum and a shout is measured on the calibration
// screen, and the voice jump and the voice runner then walk on the hum, jump on the shout and
// stand still on the room; a microphone that hears everything 20 dB quieter calibrates to the
// same play; without a calibration both modes keep their own values.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/Body.h"
#include "engine/runtime/SceneManager.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Slider.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/modes/runner/SoundSC.h"
#include "game/voice/HandControl.h"
#include "game/voice/VoiceCalibration.h"
#include "game/voice/VoiceCalibrator.h"
#include "tests/support/CaseNames.h"
#include "tests/support/OfferSeen.h"
#include "tests/support/RoomRecording.h"
#include "tests/support/TempFolder.h"

using namespace vox;
using game::VoiceCalibration;
using game::VoiceJump;
using voxtest::Sound;

namespace {

constexpr float kRoomDb = -45;
constexpr float kHumDb = -25;
constexpr float kShoutDb = 0;
constexpr const char* kMic = "Test mic";

struct Calibration : ::testing::Test {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    voxtest::TempFolder files;

    // A recording of the room at `quieter` dB under the usual levels, with the given sounds.
    std::string record(const std::string& name, float quieter, std::vector<Sound> sounds) {
        for (Sound& s : sounds)
            if (s.toneDb) *s.toneDb -= quieter;
        const std::string path = files.file(name);
        EXPECT_TRUE(voxtest::writeRoomRecording(path, kRoomDb - quieter, sounds)) << path;
        return path;
    }
    void useMic(const std::string& path) {
        mics.remove(kMic);
        mics.addFile(path, kMic);
    }

    // The calibration screen, played as a player follows it: quiet, then a hum, then a shout;
    // `pick` is the microphone the player picks first (none: the one the screen starts with).
    void calibrate(float quieter, int pick = -1) {
        useMic(record("calibration.wav", quieter,
                      {{2.6, {}}, {3.0, kHumDb, 220}, {0.6, {}}, {0.8, kShoutDb, 330}, {4, {}}}));
        ASSERT_FALSE(h.loadScene("Calibration"));
        h.step();
        if (pick >= 0) pickMicrophone(pick);
        ASSERT_TRUE(vox::testing::click(h, "CalibrationStart"));
        auto* screen = h.component<game::VoiceCalibrator>("Calibration");
        ASSERT_TRUE(screen);
        ASSERT_TRUE(h.stepUntil([&] { return screen->session().result().has_value(); }, 12))
            << "the calibration did not finish";
        ASSERT_TRUE(vox::testing::click(h, "CalibrationAccept"));
        h.step();
        EXPECT_EQ(h.engine().scenes().activeName(), "Menu");  // opened straight, it goes home
    }

    void pickMicrophone(int index) {
        auto* dropdown = h.component<vox::Dropdown>("MicDropdown");
        ASSERT_TRUE(dropdown);
        dropdown->setValue(index);
        h.step();
    }

    Object* player() { return h.find("PlayerSprite"); }
    VoiceJump& jumper() { return *player()->get<VoiceJump>(); }
    // The voice jump with the microphone playing `path`, once the character is the voice's.
    void play(const std::string& path) {
        useMic(path);
        voxtest::offerSeen(h.engine());
        ASSERT_FALSE(h.loadScene("Game"));
        ASSERT_TRUE(
            h.stepUntil([&] { return player() && !jumper().isDead && jumper().isGrounded; }, 3.0));
        h.stepSeconds(0.2);
    }

    // The voice runner with the microphone playing `path`, once it listens.
    void run(const std::string& path) {
        useMic(path);
        ASSERT_FALSE(h.loadScene("GameScene"));
        h.stepSeconds(0.3);
    }
    game::SoundSC& runner() { return *player()->get<game::SoundSC>(); }

    struct Outcome {
        float walked = 0;   // units to the right
        bool left = false;  // the ground, at any time
        float rise = 0;     // the fastest upward speed
    };
    Outcome watch(double seconds) {
        Outcome o;
        const float x0 = player()->position().x;
        Body* body = player()->get<Body>();
        const int frames = int(seconds * 60);
        for (int i = 0; i < frames; ++i) {
            h.step();
            if (VoiceJump* j = player()->get<VoiceJump>()) o.left = o.left || !j->isGrounded;
            o.rise = std::max(o.rise, body->velocity().y);
        }
        o.walked = player()->position().x - x0;
        return o;
    }
};

struct QuieterMicrophone : Calibration, ::testing::WithParamInterface<float> {};

TEST_P(QuieterMicrophone, ThresholdsWalkOnTheHumJumpOnTheShoutAndStandOnTheRoom) {
    const float quieter = GetParam();
    calibrate(quieter);
    const auto cal = VoiceCalibration::load(h.engine());
    ASSERT_TRUE(cal);
    EXPECT_NEAR(cal->noiseDb, kRoomDb - quieter, 1.0);
    EXPECT_NEAR(cal->humDb, kHumDb - quieter, 0.5);
    EXPECT_NEAR(cal->shoutDb, kShoutDb - quieter, 0.5);

    play(record("room.wav", quieter, {{10, {}}}));
    EXPECT_LT(jumper().startWalk, kHumDb - quieter);
    EXPECT_GT(jumper().startWalk, kRoomDb - quieter);
    Outcome room = watch(2.5);
    EXPECT_NEAR(room.walked, 0, 0.02f) << "the room walks the character";
    EXPECT_FALSE(room.left);

    play(record("hum.wav", quieter, {{10, kHumDb, 220}}));
    Outcome hum = watch(2.5);
    EXPECT_GT(hum.walked, 2) << "the hum does not walk the character";
    EXPECT_FALSE(hum.left) << "the hum jumps";

    play(record("shout.wav", quieter, {{10, kShoutDb, 330}}));
    Outcome shout = watch(1.0);
    EXPECT_TRUE(shout.left) << "the shout does not jump";
    EXPECT_GT(shout.rise, 3);
    EXPECT_GT(shout.walked, 0.1f) << "a held shout stands still";

    // The runner: the same recordings, its own measure of them.
    run(record("room.wav", quieter, {{10, {}}}));
    ASSERT_TRUE(runner().calibrated());
    room = watch(1.5);
    EXPECT_NEAR(room.walked, 0, 1e-3f) << "the room runs the runner";
    EXPECT_LT(room.rise, 0.1f);
    run(record("hum.wav", quieter, {{10, kHumDb, 220}}));
    hum = watch(1.5);
    EXPECT_GT(hum.walked, 5) << "the hum does not run the runner";
    EXPECT_LT(hum.rise, 0.1f) << "the hum jumps the runner";
    run(record("shout.wav", quieter, {{10, kShoutDb, 330}}));
    shout = watch(1.0);
    EXPECT_GT(shout.rise, 3) << "the shout does not jump the runner";
    // Half as fast again as the quietest leap: over the gaps, not off the top of the screen.
    EXPECT_LT(shout.rise, runner().thresholds().jump / 3 * 2);
}

INSTANTIATE_TEST_SUITE_P(Microphones, QuieterMicrophone, ::testing::Values(0.0f, 20.0f),
                         [](const ::testing::TestParamInfo<float>& i) {
                             return i.param == 0 ? std::string("Usual")
                                                 : "Quieter" + std::to_string(int(i.param)) + "dB";
                         });

TEST_F(Calibration, AQuieterMicrophoneCalibratesToTheSamePlay) {
    struct Play {
        float walkFrom, jumpFrom, walkUpTo, x;
    };
    std::vector<Play> plays;
    for (float quieter : {0.0f, 20.0f}) {
        calibrate(quieter);
        play(record("hum.wav", quieter, {{10, kHumDb, 220}}));
        const float x0 = player()->position().x;
        h.stepSeconds(2);
        plays.push_back({jumper().startWalk + quieter, jumper().dbValJumpRange + quieter,
                         jumper().walkCeiling + quieter, player()->position().x - x0});
    }
    EXPECT_NEAR(plays[0].walkFrom, plays[1].walkFrom, 1.0);
    EXPECT_NEAR(plays[0].jumpFrom, plays[1].jumpFrom, 1.0);
    EXPECT_NEAR(plays[0].walkUpTo, plays[1].walkUpTo, 1.0);
    EXPECT_NEAR(plays[0].x, plays[1].x, 1e-3f) << "the same hum walks another way";
}

TEST_F(Calibration, WithoutOneTheRunnerKeepsItsOwnLoudness) {
    // A hum at −25 dB is far under the runner's own running threshold: it stands.
    run(record("hum.wav", 0, {{10, kHumDb, 220}}));
    EXPECT_FALSE(runner().calibrated());
    EXPECT_NEAR(watch(1).walked, 0, 1e-3f);
    EXPECT_NEAR(runner().loudness, 100 * voxtest::rmsOf(kHumDb) * 0.9f, 0.1f);
}

TEST_F(Calibration, WithoutOneTheJumperKeepsItsOwnValuesAndTheNoisyRoomWalks) {
    play(record("room.wav", 0, {{10, {}}}));
    EXPECT_FALSE(VoiceCalibration::stored(h.engine()));
    EXPECT_EQ(jumper().startWalk, -60);
    EXPECT_EQ(jumper().walkCeiling, VoiceJump::kWalkCeiling);
    EXPECT_EQ(jumper().dbValJumpRange, -15);
    EXPECT_EQ(jumper().jumpSlider->maxValue(), 20);
    // The room at −45 dB is over the walk floor of −60 dB: it walks, as it always has.
    EXPECT_GT(watch(2).walked, 1);
}

TEST_F(Calibration, LeavingWithoutSavingKeepsWhatWasStored) {
    ASSERT_FALSE(h.loadScene("Calibration"));
    h.step();
    ASSERT_TRUE(vox::testing::click(h, "CalibrationStart"));
    h.stepSeconds(1);
    vox::testing::pressKey(h, Key::Escape);
    h.step();
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
    EXPECT_FALSE(VoiceCalibration::stored(h.engine()));
}

// The screen is reached from the menu and from both voice modes' pause panels and settings, and
// goes back to where it was opened from, running.
TEST_F(Calibration, EveryEntryLeadsBackToWhereItWasOpened) {
    struct Entry {
        const char* scene;
        std::vector<const char*> presses;
    };
    const Entry entries[] = {{"Menu", {"VoiceSettings"}},
                             {"Game", {"PauseButton", "CalibrateButton"}},
                             {"Game", {"DetailsButton", "DetailsCalibrate"}},
                             {"GameScene", {"PauseButton", "CalibrateButton"}},
                             {"GameScene", {"RunnerCalibrate"}}};
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.presses.back());
        voxtest::offerSeen(h.engine());
        ASSERT_FALSE(h.loadScene(e.scene));
        h.stepSeconds(1.6);
        for (const char* name : e.presses) {
            ASSERT_TRUE(vox::testing::click(h, name)) << name;
            h.stepSeconds(0.5);  // panels slide in
        }
        ASSERT_EQ(h.engine().scenes().activeName(), "Calibration");
        EXPECT_EQ(h.time().timeScale, 1);
        ASSERT_TRUE(vox::testing::click(h, "CalibrationBack"));
        h.step();
        EXPECT_EQ(h.engine().scenes().activeName(), e.scene);
        EXPECT_EQ(h.time().timeScale, 1);
    }
}

TEST_F(Calibration, TheFirstVoiceJumpOffersItOnceAndTheOfferOpensTheScreen) {
    auto offerShown = [&] {
        Object* o = h.findAny("CalibrationOfferCard");
        return o && o->activeInHierarchy();
    };
    ASSERT_FALSE(h.loadScene("Game"));
    h.step();
    EXPECT_TRUE(offerShown());
    EXPECT_EQ(progressStore(h.engine()).readInt("calOffered", 0), 1);
    ASSERT_TRUE(vox::testing::click(h, "CalibrationOfferYes"));
    h.step();
    ASSERT_EQ(h.engine().scenes().activeName(), "Calibration");
    ASSERT_TRUE(vox::testing::click(h, "CalibrationBack"));
    h.step();
    ASSERT_EQ(h.engine().scenes().activeName(), "Game");
    h.step();
    EXPECT_FALSE(offerShown()) << "offered twice";
}

TEST_F(Calibration, TheOfferStepsAsideWhenDeclinedOrIgnored) {
    // A microphone that hears a quiet room: no notice over the card, and nobody walks into water.
    mics.add(kMic).sine(1e-4f, 220);
    ASSERT_FALSE(h.loadScene("Game"));
    h.step();
    ASSERT_TRUE(vox::testing::click(h, "CalibrationOfferNo"));
    EXPECT_FALSE(h.find("CalibrationOfferCard"));
    EXPECT_EQ(h.engine().scenes().activeName(), "Game");

    progressStore(h.engine()).writeInt("calOffered", 0);
    ASSERT_FALSE(h.loadScene("Game"));
    h.stepSeconds(14);
    EXPECT_TRUE(h.find("CalibrationOfferCard"));
    h.stepSeconds(1.2);
    EXPECT_FALSE(h.find("CalibrationOfferCard")) << "the offer stays for good";
}

TEST_F(Calibration, TheModeHoldsStillUnderTheOfferAndStartsWhenItGoes) {
    // A shout all the time: without the hold the jumper flies and the runner runs into a gap.
    mics.add(kMic).sine(0.5f, 220);
    for (const char* mode : {"Game", "GameScene"}) {
        progressStore(h.engine()).writeInt("calOffered", 0);
        ASSERT_FALSE(h.loadScene(mode)) << mode;
        h.step();
        Object* player = h.find("PlayerSprite");
        ASSERT_TRUE(player) << mode;
        h.step();
        const Vec3 start = player->position();
        h.stepSeconds(3);
        ASSERT_TRUE(h.find("CalibrationOfferCard")) << mode;
        EXPECT_NEAR(player->position().x, start.x, 1e-3) << mode << " moved under the card";
        EXPECT_NEAR(player->position().y, start.y, 1e-3) << mode << " moved under the card";
        vox::testing::pressKey(h, Key::Escape);  // back puts the card away
        h.step();
        EXPECT_FALSE(h.find("CalibrationOfferCard")) << mode;
        EXPECT_EQ(h.time().timeScale, 1) << mode;
        h.stepSeconds(2);
        EXPECT_GT(
            std::abs(player->position().x - start.x) + std::abs(player->position().y - start.y),
            0.1)
            << mode << " did not start once the card had gone";
    }
}

TEST_F(Calibration, TheOfferMakesWayForTheNoSignalNotice) {
    SyntheticMicrophone& mic = mics.add(kMic);
    mic.silence();
    ASSERT_FALSE(h.loadScene("Game"));
    h.step();
    EXPECT_TRUE(h.find("CalibrationOfferCard"));
    ASSERT_TRUE(h.stepUntil([&] { return h.find("NoSignalNotice") != nullptr; }, 4));
    EXPECT_FALSE(h.find("CalibrationOfferCard")) << "two messages over each other";
    mic.sine(0.01f, 220);
    h.stepSeconds(0.2);
    EXPECT_FALSE(h.find("NoSignalNotice"));
    EXPECT_TRUE(h.find("CalibrationOfferCard")) << "the offer did not come back";
}

TEST_F(Calibration, WithoutAMicrophoneTheScreenSaysSoAndOffersToPlayByHand) {
    ASSERT_FALSE(h.loadScene("Menu"));
    h.step();
    ASSERT_TRUE(vox::testing::click(h, "VoiceSettings"));
    h.step();
    ASSERT_EQ(h.engine().scenes().activeName(), "Calibration");
    ASSERT_TRUE(h.stepUntil([&] { return h.find("NoSignalNotice") != nullptr; }, 4));
    ASSERT_TRUE(vox::testing::click(h, "CalibrationUseHands"));
    h.step();
    EXPECT_TRUE(game::HandControl::enabled(h.engine()));
    EXPECT_EQ(h.engine().scenes().activeName(), "Menu");
    // Back on the screen with the hands steering, the notice still tells of the microphone.
    ASSERT_TRUE(vox::testing::click(h, "VoiceSettings"));
    h.step();
    EXPECT_TRUE(h.stepUntil([&] { return h.find("NoSignalNotice") != nullptr; }, 4));
}

TEST_F(Calibration, AcceptingKeepsTheMicrophoneItWasMeasuredWith) {
    mics.add("Other mic");
    game::HandControl::setEnabled(h.engine(), true);
    calibrate(0, 1);  // the recording is the second microphone
    EXPECT_FALSE(game::HandControl::enabled(h.engine())) << "the voice does not steer after a calibration";
    EXPECT_EQ(progressStore(h.engine()).readInt("microphone", -1), 1);
    // The runner, which otherwise hears the default (first) microphone, hears that one too.
    run(record("hum.wav", 0, {{10, kHumDb, 220}}));
    EXPECT_GT(watch(1).walked, 3) << "the runner does not hear the calibrated microphone";
}

TEST_F(Calibration, ANewMicrophoneInMidMeasurementStartsOver) {
    mics.add("Other mic");
    useMic(record("calibration.wav", 0, {{10, {}}}));
    ASSERT_FALSE(h.loadScene("Calibration"));
    h.step();
    ASSERT_TRUE(vox::testing::click(h, "CalibrationStart"));
    h.stepSeconds(2.5);
    auto* screen = h.component<game::VoiceCalibrator>("Calibration");
    ASSERT_TRUE(screen->session().noiseDb());
    pickMicrophone(1);
    EXPECT_EQ(screen->session().step(), game::CalibrationSession::Step::Idle);
    EXPECT_FALSE(screen->session().noiseDb());
}

}  // namespace
