// The calibrated runner's loudness curve: through its three points, rising everywhere, one for
// one beyond them, and the same for a microphone that hears everything quieter.
#include "game/modes/runner/RunnerVoiceCurve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "game/modes/runner/SoundSC.h"

namespace {

using game::RunnerVoiceCurve;
using game::SoundSC;
using game::VoiceCalibration;

float magnitudeOf(float db) {
    return RunnerVoiceCurve::meanMagnitudeOf(db);
}

TEST(RunnerVoiceCurve, PassesThroughTheCalibratedPoints) {
    const VoiceCalibration cal{-45, -25, 0};
    const RunnerVoiceCurve curve(cal, 0.8f);
    const SoundSC::Thresholds t = SoundSC::thresholdsFor(0.8f);
    EXPECT_NEAR(curve.loudness(magnitudeOf(cal.walkFloorDb())), t.walk, 1e-3f);
    EXPECT_NEAR(curve.loudness(magnitudeOf(cal.jumpDb())), t.jump, 1e-3f);
    EXPECT_NEAR(curve.loudness(magnitudeOf(cal.shoutDb)), t.jump * 1.5f, 1e-3f);
    // What that means for the calibrated levels, with the slider where it starts.
    const auto at = [&](float db) { return curve.loudness(magnitudeOf(db)); };
    EXPECT_LT(at(cal.noiseDb), t.walk);
    EXPECT_GT(at(cal.humDb), t.walk);
    EXPECT_LT(at(cal.humDb), t.jump);
    EXPECT_GE(at(cal.shoutDb), t.jump);
}

TEST(RunnerVoiceCurve, RisesEverywhereAndOneForOneBeyondItsEnds) {
    const RunnerVoiceCurve curve(VoiceCalibration{-45, -25, 0}, 0.8f);
    float last = 0;
    for (float db = -120; db <= 20; db += 0.5f) {
        const float l = curve.loudness(magnitudeOf(db));
        EXPECT_GT(l, last) << db;
        last = l;
    }
    // 20 dB more voice, ten times the loudness, under the walk floor and over the shout.
    EXPECT_NEAR(curve.loudness(magnitudeOf(-60)) / curve.loudness(magnitudeOf(-80)), 10, 1e-2f);
    EXPECT_NEAR(curve.loudness(magnitudeOf(21)) / curve.loudness(magnitudeOf(1)), 10, 1e-2f);
    EXPECT_EQ(curve.loudness(0), 0);
    EXPECT_EQ(curve.loudness(std::nanf("")), 0);
}

TEST(RunnerVoiceCurve, AQuieterMicrophoneGivesTheSameLoudnessForTheSameVoice) {
    const RunnerVoiceCurve usual(VoiceCalibration{-45, -25, 0}, 0.8f);
    const RunnerVoiceCurve quiet(VoiceCalibration{-65, -45, -20}, 0.8f);
    for (float db : {-50.0f, -30.0f, -18.0f, -5.0f, 6.0f})
        EXPECT_NEAR(usual.loudness(magnitudeOf(db)), quiet.loudness(magnitudeOf(db - 20)),
                    usual.loudness(magnitudeOf(db)) * 1e-3f)
            << db;
}

}  // namespace
