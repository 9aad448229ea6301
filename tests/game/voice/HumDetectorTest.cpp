// The hum detector on made-up sounds: a held voiced tone is a hum, found at its fundamental even
// when a harmonic is the loudest partial; noise is not tonal, and a tone whose pitch glides is
// tonal but never held.
#include "game/voice/HumDetector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "engine/audio/Spectrum.h"

namespace {

using game::HumDetector;

constexpr int kRate = 44100;
constexpr int kBins = 2048;
constexpr int kFrame = kRate / 60;

struct Result {
    float pitch, tonality;
    bool held;
};

// Runs `seconds` of `signal(t)` through the detector at 60 frames a second.
template <class Signal>
Result listen(Signal signal, double seconds) {
    HumDetector d;
    vox::Spectrum spectrum;
    std::vector<float> window(size_t(2) * kBins), bins(kBins);
    const int frames = int(seconds * 60);
    for (int f = 0; f < frames; ++f) {
        const int end = 2 * kBins + f * kFrame;
        for (int i = 0; i < 2 * kBins; ++i)
            window[size_t(i)] = signal(double(end - 2 * kBins + i) / kRate);
        spectrum.compute(window, bins, vox::SpectrumWindow::Hann);
        d.update(bins, float(kRate) / (2 * kBins), 1.0 / 60);
    }
    return {d.pitchHz(), d.tonality(), d.held()};
}

double voiced(double hz, double t, double fundamental = 1) {
    const double p = 2 * std::numbers::pi * hz * t;
    return 0.1 * (fundamental * std::sin(p) + 0.6 * std::sin(2 * p) + 0.3 * std::sin(3 * p));
}

TEST(HumDetector, AHeldVoicedToneIsAHum) {
    const Result r = listen([](double t) { return voiced(200, t); }, 0.5);
    EXPECT_NEAR(r.pitch, 200, 3);
    EXPECT_GT(r.tonality, 0.9f);
    EXPECT_TRUE(r.held);
}

TEST(HumDetector, TheLoudestPartialNeedNotBeThePitch) {
    // A hum whose second harmonic is twice as loud as its fundamental: the pitch is still 150 Hz.
    const Result r = listen([](double t) { return voiced(150, t, 0.3); }, 0.5);
    EXPECT_NEAR(r.pitch, 150, 3);
    EXPECT_TRUE(r.held);
}

TEST(HumDetector, AWordAcrossTheRoomDoesNotEndAHeldHum) {
    // A louder voice at another pitch over the hum for 30 ms: the hum is held again at once
    // after it, not only once it has held afresh.
    const auto hum = [](double t) {
        const double word =
            t >= 0.4 && t < 0.43 ? 0.3 * std::sin(2 * std::numbers::pi * 310 * t) : 0;
        return voiced(200, t) + word;
    };
    const Result r = listen(hum, 0.56);
    EXPECT_NEAR(r.pitch, 200, 3);
    EXPECT_TRUE(r.held);
}

TEST(HumDetector, NoiseIsNotTonalAndAGlideIsNeverHeld) {
    std::mt19937 random(5);
    std::uniform_real_distribution<float> white(-0.1f, 0.1f);
    const Result noise = listen([&](double) { return white(random); }, 0.5);
    EXPECT_LT(noise.tonality, 0.2f);

    // A voice sliding up an octave a second, as a syllable's pitch does.
    const Result glide = listen(
        [](double t) {
            const double hz = 150 * std::pow(2.0, t);
            return 0.1 * std::sin(2 * std::numbers::pi * 150 / std::log(2.0) * (hz / 150 - 1));
        },
        0.6);
    EXPECT_GT(glide.tonality, 0.5f);
    EXPECT_FALSE(glide.held);
}

}  // namespace
