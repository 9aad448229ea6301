// The voice calibration and both voice modes in rooms where players often are: people talking
// nearby, a fan, a television, each 12 dB and 6 dB under a 200 Hz hum. Loudness alone cannot
// tell the hum from such a room; with the hum detector the calibration saves, and then in the
// voice jump and the voice runner the room alone stands, the hum walks, the player's talk (louder
// than the room) walks and the shout jumps. A microphone 20 dB quieter plays the same.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/physics/Body.h"
#include "engine/runtime/SceneManager.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "engine/ui/Text.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/modes/runner/SoundSC.h"
#include "game/voice/HandControl.h"
#include "game/voice/HumMark.h"
#include "game/voice/VoiceCalibration.h"
#include "game/voice/VoiceCalibrator.h"
#include "tests/support/CaseNames.h"
#include "tests/support/NoisyRooms.h"
#include "tests/support/TempFolder.h"

using namespace vox;
namespace rooms = voxtest::rooms;
using game::VoiceCalibration;
using game::VoiceJump;
using rooms::Room;
using rooms::Stretch;

namespace {

constexpr float kHumDb = -17;  // RMS 0.014
constexpr float kShoutDb = 0;
constexpr float kTalkDb = -13;
constexpr const char* kMic = "Room mic";

struct RoomCase {
    Room room;
    float under;  // dB under the hum
};

struct NoisyRoom : ::testing::Test {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
    voxtest::TempFolder files;

    std::string record(const std::string& name, const RoomCase& c,
                       const std::vector<Stretch>& stretches, float quieter) {
        std::string path = files.file(name);
        EXPECT_TRUE(rooms::writeRecording(path, c.room, kHumDb - c.under, stretches, quieter));
        return path;
    }
    static Stretch hum(double s) { return {s, rooms::sound(rooms::samplesOf(s), 200, kHumDb)}; }
    static Stretch shout(double s) { return {s, rooms::sound(rooms::samplesOf(s), 500, kShoutDb)}; }
    static Stretch talk(double s) {
        rooms::Samples t = rooms::talk(rooms::samplesOf(s));
        return {s, rooms::atLevel(t, kTalkDb)};
    }
    void useMic(const std::string& path) {
        mics.remove(kMic);
        mics.addFile(path, kMic);
    }

    // The calibration screen played as a player follows it; true when it saved.
    bool calibrate(const RoomCase& c, float quieter) {
        useMic(record("calibration.wav", c, {{2.6, {}}, hum(3.0), {0.6, {}}, shout(0.5), {4, {}}},
                      quieter));
        if (h.loadScene("Calibration")) return false;
        h.step();
        if (!vox::testing::click(h, "CalibrationStart")) return false;
        auto* screen = h.component<game::VoiceCalibrator>("Calibration");
        if (!screen || !h.stepUntil([&] { return !screen->session().listening(); }, 12))
            return false;
        if (!vox::testing::click(h, "CalibrationAccept")) return false;
        h.step();
        return h.engine().scenes().activeName() == "Menu";
    }

    Object* player() { return h.find("PlayerSprite"); }
    VoiceJump& jumper() { return *player()->get<VoiceJump>(); }

    // How far the character goes to the right in `seconds` of the scene, and whether it left
    // the ground or rose; the scene starts afresh on the recording, and is watched once the
    // character is the voice's (or the runner listens).
    struct Outcome {
        float walked = 0;
        bool left = false;
        float rise = 0;
        double walking = 0;  // the share of frames the voice jumper walks in
        double marked = 0;   // the share of frames the meter marks a hum in
    };
    // `from`: seconds into the recording (and the scene) the watch starts.
    Outcome watch(const char* scene, const std::string& path, double from, double seconds) {
        useMic(path);
        Outcome o;
        if (h.loadScene(scene)) return o;
        const double start = h.time().time;
        if (std::string(scene) == "Game") {
            if (!h.stepUntil([&] { return player() && !jumper().isDead && jumper().isGrounded; },
                             3.0))
                return o;
        }
        h.stepUntil([&] { return h.time().time - start >= from; }, from + 1);
        const float x0 = player()->position().x;
        Body* body = player()->get<Body>();
        const int frames = int(seconds * 60);
        auto* mark = h.component<game::HumMark>("MeterIcon");
        for (int i = 0; i < frames; ++i) {
            h.step();
            if (mark && mark->lit()) o.marked += 1.0 / frames;
            if (VoiceJump* j = player()->get<VoiceJump>()) {
                o.left = o.left || !j->isGrounded;
                if (auto* a = player()->get<vox::Animator>())
                    o.walking += a->getFloat("walk") > 0 ? 1.0 / frames : 0.0;
            }
            o.rise = std::max(o.rise, body->velocity().y);
        }
        o.walked = player()->position().x - x0;
        return o;
    }

    struct Play {
        Outcome room, hum, talk, shout;
    };
    Play play(const char* scene, const RoomCase& c, float quieter) {
        Play p;
        // Every recording starts with 2 s of the room: the voice jumper comes alive in them.
        p.room = watch(scene, record("room.wav", c, {{5, {}}}, quieter), 2.0, 2.5);
        p.hum = watch(scene, record("hum.wav", c, {{2, {}}, hum(3.5)}, quieter), 2.3, 1.5);
        p.talk = watch(scene, record("talk.wav", c, {{2, {}}, talk(4)}, quieter), 2.3, 3.0);
        p.shout = watch(scene, record("shout.wav", c, {{2, {}}, shout(1)}, quieter), 2.0, 0.8);
        return p;
    }
};

struct EveryRoom : NoisyRoom, ::testing::WithParamInterface<RoomCase> {};

TEST_P(EveryRoom, CalibrationSavesAndBothModesTellTheHumFromTheRoom) {
    const RoomCase c = GetParam();
    // The voices come from espeak-ng: without it there is no room and no talk to play.
    ASSERT_GT(rooms::rmsOf(rooms::room(c.room, rooms::samplesOf(1))), 0) << "a silent room";
    ASSERT_GT(rooms::rmsOf(rooms::talk(rooms::samplesOf(1))), 0) << "no talk (espeak-ng?)";
    ASSERT_TRUE(calibrate(c, 0)) << "the calibration refuses the room";
    const auto cal = VoiceCalibration::load(h.engine());
    ASSERT_TRUE(cal && cal->tonal());

    const Play jump = play("Game", c, 0);
    EXPECT_LT(jump.room.walked, 0.1f);
    EXPECT_FALSE(jump.room.left) << "the room jumps";
    EXPECT_GT(jump.hum.walking, 0.9) << "the hum does not walk the character";
    EXPECT_GT(jump.hum.walked, 2);
    EXPECT_GT(jump.hum.marked, 0.9) << "the meter does not mark the hum";
    EXPECT_LT(jump.room.marked, 0.05) << "the meter marks the room as a hum";
    EXPECT_FALSE(jump.hum.left) << "the hum jumps";
    EXPECT_GT(jump.talk.walked, 2) << "the player's talk does not walk";
    EXPECT_TRUE(jump.shout.left) << "the shout does not jump";

    const Play run = play("GameScene", c, 0);
    EXPECT_LT(run.room.rise, 0.1f);
    EXPECT_GT(run.hum.walked, 4) << "the hum does not run the runner";
    EXPECT_GT(run.hum.marked, 0.9) << "the runner's meter does not mark the hum";
    EXPECT_LT(run.hum.rise, 0.1f) << "the hum jumps the runner";
    EXPECT_GT(run.talk.walked, 1) << "the player's talk does not run the runner";
    EXPECT_GT(run.shout.rise, 3) << "the shout does not jump the runner";
}

INSTANTIATE_TEST_SUITE_P(Rooms, EveryRoom,
                         ::testing::Values(RoomCase{Room::Babble, 12}, RoomCase{Room::Babble, 6},
                                           RoomCase{Room::Pink, 12}, RoomCase{Room::Pink, 6},
                                           RoomCase{Room::Television, 12},
                                           RoomCase{Room::Television, 6}),
                         [](const ::testing::TestParamInfo<RoomCase>& i) {
                             return voxtest::caseName(std::string(rooms::nameOf(i.param.room)) +
                                                      " " + std::to_string(int(i.param.under)) +
                                                      " dB under");
                         });

TEST_F(NoisyRoom, AQuieterMicrophonePlaysTheSame) {
    const RoomCase c{Room::Babble, 6};
    std::vector<Play> plays;
    for (float quieter : {0.0f, 20.0f}) {
        ASSERT_TRUE(calibrate(c, quieter)) << quieter << " dB quieter";
        plays.push_back(play("Game", c, quieter));
    }
    EXPECT_LT(plays[1].room.walking, 0.05);
    EXPECT_NEAR(plays[0].hum.walking, plays[1].hum.walking, 0.05);
    EXPECT_NEAR(plays[0].hum.walked, plays[1].hum.walked, 0.1f);
    EXPECT_NEAR(plays[0].talk.walked, plays[1].talk.walked, 0.3f);
    EXPECT_TRUE(plays[1].shout.left);
}

TEST_F(NoisyRoom, ARoomTooLoudForAnySettingSaysSoAndOffersToPlayByHand) {
    // A roar at −2 dB: no hum and no shout over it would stay in the microphone's range.
    const RoomCase c{Room::Pink, kHumDb + 2};
    useMic(record("calibration.wav", c, {{6, {}}}, 0));
    ASSERT_FALSE(h.loadScene("Calibration"));
    h.step();
    ASSERT_TRUE(vox::testing::click(h, "CalibrationStart"));
    auto* screen = h.component<game::VoiceCalibrator>("Calibration");
    ASSERT_TRUE(h.stepUntil([&] { return !screen->session().listening(); }, 14));
    EXPECT_EQ(screen->session().problem(), game::CalibrationSession::Problem::RoomTooLoud);
    h.step();
    EXPECT_EQ(h.find("CalibrationStep")->get<vox::Text>()->text(), "Слишком шумно");
    ASSERT_TRUE(vox::testing::click(h, "CalibrationTooLoudHands"));
    h.step();
    EXPECT_TRUE(game::HandControl::enabled(h.engine()));
    EXPECT_FALSE(VoiceCalibration::stored(h.engine()));
}

}  // namespace
