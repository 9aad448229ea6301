// How fast the shipped Game scene answers the voice: a shout whose first sample reaches the game
// in frame k moves the character in frame k, or in frame k + 1 when frame k brought too little of
// it to cross the jump threshold — at 60 and at 30 frames a second, for a shout well over the
// threshold and one just over it, wherever the onset falls in a capture block or a frame.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "engine/physics/Body.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/modes/jump/VoiceJump.h"
#include "tests/support/OfferSeen.h"

using namespace vox;
using game::VoiceJump;

namespace {

float amplitudeFor(float db) {
    return 0.1f * std::pow(10.0f, db / 20) * std::numbers::sqrt2_v<float>;
}

struct Response {
    int fps;
    float db;        // the shout's level; the slider starts at −15 dB
    int64_t offset;  // where the onset falls after the samples delivered so far
};

void PrintTo(const Response& r, std::ostream* os) {
    *os << r.fps << " fps, " << r.db << " dB, onset " << r.offset << " samples on";
}

std::string caseName(const ::testing::TestParamInfo<Response>& info) {
    const Response& r = info.param;
    return std::to_string(r.fps) + "fps_" + (r.db < 0 ? "minus" : "") +
           std::to_string(int(std::fabs(r.db))) + "dB_at" + std::to_string(r.offset);
}

struct VoiceResponse : ::testing::TestWithParam<Response> {
    vox::testing::Harness h;
    vox::testing::MicrophoneRig mics{h};
};

TEST_P(VoiceResponse, AShoutMovesTheCharacterInTheFrameThatBringsItOrTheNext) {
    const Response r = GetParam();
    SyntheticMicrophone& mic = mics.add("Test mic");
    mic.silence();
    voxtest::offerSeen(h.engine());
    ASSERT_FALSE(h.loadScene("Game"));
    Object* player = nullptr;
    VoiceJump* jumper = nullptr;
    ASSERT_TRUE(h.stepUntil(
        [&] {
            player = h.find("PlayerSprite");
            jumper = player ? player->get<VoiceJump>() : nullptr;
            return jumper && !jumper->isDead && jumper->isGrounded;
        },
        3.0));
    h.stepSeconds(0.3);  // settled on the ground
    Body* body = player->get<Body>();
    ASSERT_NEAR(body->velocity().y, 0, 0.01f);

    const int64_t onset = mic.delivered() + 2000 + r.offset;
    mic.step(onset, amplitudeFor(r.db), 330);
    const Vec3 start = player->position();
    int arrived = -1;
    for (int frame = 0; frame < 30; ++frame) {
        h.engine().frame(1.0 / r.fps);
        // Every frame steps the physics, so none passes without the voice acting.
        ASSERT_GE(h.time().fixedStepsThisFrame, 1) << "frame " << frame;
        if (arrived < 0 && mic.delivered() > onset) arrived = frame;
        if (body->velocity().y > 1) {
            ASSERT_GE(arrived, 0) << "the character moved before the shout came";
            EXPECT_LE(frame - arrived, 1) << "the shout came in frame " << arrived
                                          << " and moved the character in frame " << frame;
            return;
        }
        if (arrived < 0) {
            // Silence until then: the character stands where it stood.
            ASSERT_NEAR(player->position().x, start.x, 1e-3f);
        }
    }
    FAIL() << "the shout never moved the character (it came in frame " << arrived << ")";
}

// Offsets across a frame (735 samples at 60 fps) and a capture block (256 samples), so that
// some onsets come early in a frame's delivery and some in its very last samples.
INSTANTIATE_TEST_SUITE_P(
    Onsets, VoiceResponse,
    ::testing::Values(Response{60, 0, 0}, Response{60, 0, 1}, Response{60, 0, 250},
                      Response{60, 0, 500}, Response{60, 0, 760}, Response{60, -12, 0},
                      Response{60, -12, 255}, Response{60, -12, 510}, Response{60, -12, 700},
                      Response{30, 0, 0}, Response{30, 0, 700}, Response{30, 0, 1400},
                      Response{30, -12, 10}, Response{30, -12, 1000}, Response{30, -12, 1460}),
    caseName);

}  // namespace
