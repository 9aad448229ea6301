// The voice analyser of the shipped voice input, fed by a synthetic microphone: the figures the
// voice jumper steers by.
#include "game/voice/AudioVisualizer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tests/game/voice/VoiceSceneFixture.h"

namespace {

using voicetest::VoiceScene;
using Analyser = VoiceScene;

// Plays synthetic tones or silence into the analyser, steps the engine and checks the level, RMS
// and pitch it reports. Where a microphone is used, it is added before the scene is entered, and
// time must pass before the figures are read. The last test has no source at all and expects the
// same floor values as silence.
TEST_F(Analyser, SineGivesItsLevelAndPitch) {
    struct Case {
        float amplitude, hz;
    } cases[] = {{0.3f, 440}, {0.05f, 440}, {0.8f, 220}, {0.05f, 880}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hz);
        h.restart();
        mics.install();
        mics.add("Mic A").sine(c.amplitude, c.hz);
        enter();
        h.stepSeconds(0.5);
        // A sine's RMS is its amplitude over the square root of two, and 0 dB lies at an RMS of
        // 0.1. Amplitude 0.3 gives 0.212, about 6.5 dB; 0.05 gives about -9 dB.
        const float expectedDb = 20 * std::log10(c.amplitude / std::numbers::sqrt2_v<float> / 0.1f);
        // The spectrum spans half the sample rate, so this is the width of one bin and the pitch
        // tolerance.
        const float bin = analyser().sampleRate() / 2 / float(analyser().qSamples);
        EXPECT_NEAR(analyser().dbValue, expectedDb, 0.1f) << "amplitude " << c.amplitude;
        EXPECT_NEAR(analyser().rmsValue, c.amplitude / std::numbers::sqrt2_v<float>,
                    c.amplitude * 0.01f);
        EXPECT_NEAR(analyser().pitchValue, c.hz, bin);
        EXPECT_EQ(game::AudioVisualizer::_instance.get(), &analyser());
        // The meter fills as the level drops: -9 dB gives 0.09, and levels above 0 dB clamp to 0.
        EXPECT_FLOAT_EQ(analyser().micGraphicUI->fillAmount(),
                        std::clamp(analyser().dbValue / -100, 0.0f, 1.0f));
    }
}

TEST_F(Analyser, SilenceAndQuietTones) {
    auto& a = mics.add("Mic A");
    a.silence();
    enter();
    h.stepSeconds(0.3);
    // The logarithm of zero is minus infinity, so silence reads as a finite floor.
    EXPECT_EQ(analyser().dbValue, -160.0f);
    EXPECT_EQ(analyser().rmsValue, 0.0f);
    EXPECT_EQ(analyser().pitchValue, 0.0f);
    EXPECT_EQ(analyser().micGraphicUI->fillAmount(), 1.0f) << "silence covers the whole meter";
    // A tone whose spectrum stays under the 0.02 threshold is heard, but has no pitch.
    a.sine(0.015f, 440);
    h.stepSeconds(0.3);
    // Amplitude 0.015 has an RMS of about 0.0106, or -19.5 dB, just above this bound.
    EXPECT_GT(analyser().dbValue, -20.0f);
    EXPECT_EQ(analyser().pitchValue, 0.0f);
}

TEST_F(Analyser, WithoutASourceEverythingReadsSilence) {
    vox::Object* o = h.world().create("Bare");
    auto* a = o->add<game::AudioVisualizer>();
    h.step(2);
    EXPECT_EQ(game::AudioVisualizer::_instance.get(), a)
        << "the newest analyser takes the instance";
    EXPECT_EQ(a->dbValue, -160.0f);
    EXPECT_EQ(a->pitchValue, 0.0f);
}

}  // namespace
