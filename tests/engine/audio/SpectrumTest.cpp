// The spectrum: bin placement, the window kinds against their known leakage, and the rule that a
// size once used never allocates again.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/SampleTap.h"
#include "engine/audio/Spectrum.h"
#include "tests/support/AllocationCounter.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace vox {
namespace {

using audiotest::sine;

constexpr int kRate = 44100;

std::vector<float> spectrumOf(Spectrum& s, const std::vector<float>& samples, int bins,
                              SpectrumWindow w) {
    std::vector<float> out(static_cast<size_t>(bins));
    s.compute(samples, out, w);
    return out;
}

TEST(Spectrum, OneKilohertzPeaksInItsBinWithEveryWindow) {
    Spectrum s;
    // Bins of 44100 / 2048 Hz: 1 kHz is at 46.4, so bin 46.
    auto tone = sine(2048, 0.5f, 1000, kRate);
    for (int k = 0; k < kSpectrumWindowKinds; ++k) {
        auto bins = spectrumOf(s, tone, 1024, SpectrumWindow(k));
        auto peak = std::max_element(bins.begin(), bins.end()) - bins.begin();
        EXPECT_EQ(peak, 46) << "window " << k;
    }
}

// A sine centred on bin k reads its amplitude there with every window; its neighbours read the
// window's own leakage, which has a closed form for each kind (periodic windows, N = 2048).
TEST(Spectrum, WindowKindsLeakExactlyTheirKnownAmounts) {
    constexpr int kBins = 1024, kN = 2 * kBins, kCentre = 100;
    const double pi = 3.141592653589793;
    auto triangle = [&](int m) {
        return m % 2 ? 4.0 / (double(kN) * kN * std::pow(std::sin(pi * m / kN), 2)) : 0.0;
    };
    struct Case {
        SpectrumWindow window;
        double m1, m2, m3;  // reading at k ± 1, 2, 3 relative to the amplitude
    } cases[] = {
        {SpectrumWindow::Rectangular, 0, 0, 0},
        {SpectrumWindow::Triangle, triangle(1), triangle(2), triangle(3)},
        {SpectrumWindow::Hamming, 0.46 / 1.08, 0, 0},
        {SpectrumWindow::Hann, 0.5, 0, 0},
        {SpectrumWindow::Blackman, 0.5 / 0.84, 0.08 / 0.84, 0},
        {SpectrumWindow::BlackmanHarris, 0.48829 / 0.71750, 0.14128 / 0.71750, 0.01168 / 0.71750},
    };
    const float a = 0.8f;
    auto tone = sine(kN, a, double(kCentre) * kRate / kN, kRate);
    Spectrum s;
    for (const Case& c : cases) {
        auto bins = spectrumOf(s, tone, kBins, c.window);
        SCOPED_TRACE(int(c.window));
        EXPECT_NEAR(bins[kCentre], a, 2e-4);
        const double expect[] = {c.m1, c.m2, c.m3};
        for (int m = 1; m <= 3; ++m) {
            EXPECT_NEAR(bins[kCentre + m], a * expect[m - 1], 2e-4) << "k+" << m;
            EXPECT_NEAR(bins[kCentre - m], a * expect[m - 1], 2e-4) << "k-" << m;
        }
        EXPECT_NEAR(bins[kCentre + 40], 0.0, 2e-3);
    }
}

TEST(Spectrum, ConstantReadsItsValueInBinZero) {
    Spectrum s;
    std::vector<float> dc(2048, 0.25f);
    for (int k = 0; k < kSpectrumWindowKinds; ++k)
        EXPECT_NEAR(spectrumOf(s, dc, 1024, SpectrumWindow(k))[0], 0.25f, 1e-5) << "window " << k;
}

TEST(Spectrum, ReadsTheLatestSamplesOfATapAndPadsSilence) {
    SampleTap tap;
    auto tone = sine(1000, 0.5f, 4410, kRate);  // bins of 44100 / 512 Hz: 4410 Hz is bin 51.2
    tap.write(tone.data(), nullptr, int(tone.size()));
    Spectrum s;
    std::vector<float> bins(256);
    s.compute(tap, 0, bins, SpectrumWindow::Hann);
    EXPECT_EQ(std::max_element(bins.begin(), bins.end()) - bins.begin(), 51);
    // More bins than the largest size: the rest are zeros, never garbage.
    std::vector<float> huge(Spectrum::kMaxBins + 10, -1.0f);
    s.compute(tap, 0, huge, SpectrumWindow::Rectangular);
    EXPECT_EQ(huge.back(), 0.0f);
}

TEST(Spectrum, AUsedSizeNeverAllocatesAgain) {
    SampleTap tap;
    auto tone = sine(16384, 0.3f, 440, kRate);
    tap.write(tone.data(), nullptr, int(tone.size()));
    Spectrum s;
    std::vector<float> small(1024), big(8192);
    s.compute(tap, 0, small, SpectrumWindow::Rectangular);
    s.compute(tap, 0, big, SpectrumWindow::Hann);
    voxtest::startCountingAllocations();
    for (int k = 0; k < kSpectrumWindowKinds; ++k) {
        s.compute(tap, 0, small, SpectrumWindow(k));
        s.compute(tap, 1, big, SpectrumWindow(k));
    }
    EXPECT_EQ(voxtest::stopCountingAllocations(), 0);
    voxtest::startCountingAllocations();  // and the counter does see an allocation
    std::vector<float> one(1);
    EXPECT_EQ(voxtest::stopCountingAllocations(), 1);
    EXPECT_EQ(s.plannedSizes(), 2);
}

}  // namespace
}  // namespace vox
