// The loudness and peak arithmetic, on hand-made buffers.
#include "game/voice/LevelMath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

using namespace game::levelmath;

namespace {

std::vector<float> sine(int n, float amplitude, double cyclesPerSample) {
    std::vector<float> s(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        s[size_t(i)] = amplitude * float(std::sin(2 * std::numbers::pi * cyclesPerSample * i));
    return s;
}

TEST(LevelMath, LoudnessOfKnownSignals) {
    // A full-scale sine over whole periods: RMS 1/√2, about +17 dB over the 0.1 reference.
    auto full = sine(1024, 1.0f, 8.0 / 1024);
    EXPECT_NEAR(rootMeanSquare(full), 1 / std::sqrt(2.0f), 1e-5);
    EXPECT_NEAR(decibels(rootMeanSquare(full), 0.1f), 16.99f, 0.01f);
    // A constant 0.001 has RMS 0.001: −40 dB.
    std::vector<float> quiet(1024, 0.001f);
    EXPECT_NEAR(rootMeanSquare(quiet), 0.001f, 1e-9);
    EXPECT_NEAR(decibels(rootMeanSquare(quiet), 0.1f), -40.0f, 1e-4);
    // Negative samples count by their magnitude.
    std::vector<float> mixed = {0.5f, -0.5f, 0.25f, -0.25f};
    EXPECT_FLOAT_EQ(averageMagnitude(mixed), 0.375f);
    EXPECT_FLOAT_EQ(rootMeanSquare(mixed), std::sqrt(0.15625f));
}

TEST(LevelMath, DecibelsFloorAndReference) {
    struct Case {
        float rms, reference, db;
    } cases[] = {
        {0.1f, 0.1f, 0.0f},
        {1.0f, 0.1f, 20.0f},
        {0.0f, 0.1f, kSilenceDb},
        {1e-12f, 0.1f, kSilenceDb},  // −220 dB is still the floor
        {std::numeric_limits<float>::quiet_NaN(), 0.1f, kSilenceDb},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(decibels(c.rms, c.reference), c.db) << c.rms;
    // Silence reads exactly the floor, through the whole path.
    std::vector<float> zeros(1024, 0.0f);
    EXPECT_EQ(decibels(rootMeanSquare(zeros), 0.1f), -160.0f);
    EXPECT_EQ(rootMeanSquare({}), 0.0f);
}

TEST(LevelMath, StrongestBin) {
    struct Case {
        std::vector<float> spectrum;
        float threshold;
        int firstBin;
        int expected;
    } cases[] = {
        {{0.0f, 0.1f, 0.5f, 0.2f}, 0.02f, 0, 2},
        {{0.0f, 0.5f, 0.1f, 0.5f}, 0.02f, 0, 1},  // equal peaks: the lower index
        {{0.02f, 0.01f, 0.02f}, 0.02f, 0, 0},     // nothing above the threshold: bin 0
        {{0.9f, 0.1f, 0.3f}, 0.02f, 0, 0},        // a peak in bin 0 counts…
        {{0.9f, 0.1f, 0.3f}, 0.02f, 1, 2},        // …unless the search starts past it
        {{0.1f, 0.2f, 0.3f}, 0.25f, 0, 2},        // the threshold, not the running max, gates
        {{}, 0.02f, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(strongestBin(c.spectrum, c.threshold, c.firstBin), c.expected)
            << c.spectrum.size() << " bins, threshold " << c.threshold;
}

TEST(LevelMath, RefinedBinMovesTowardsTheLouderNeighbour) {
    std::vector<float> s = {0.1f, 0.2f, 1.0f, 0.6f, 0.1f};
    EXPECT_FLOAT_EQ(refineBin(s, 2), 2 + 0.5f * (0.36f - 0.04f));
    std::vector<float> even = {0.0f, 0.5f, 1.0f, 0.5f};
    EXPECT_FLOAT_EQ(refineBin(even, 2), 2.0f);
    // The first and the last bin lack a neighbour and stay whole.
    std::vector<float> ends = {1.0f, 0.9f, 0.9f, 1.0f};
    EXPECT_EQ(refineBin(ends, 0), 0.0f);
    EXPECT_EQ(refineBin(ends, 3), 3.0f);
}

}  // namespace
