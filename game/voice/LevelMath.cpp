// Loudness and peak arithmetic of the voice meters.
#include "game/voice/LevelMath.h"

#include <cmath>

namespace game::levelmath {

float rootMeanSquare(std::span<const float> samples) {
    if (samples.empty()) return 0;
    // A double sum: a quiet voice squared is tiny, and a thousand of them in float lose digits.
    double sum = 0;
    for (float s : samples) sum += double(s) * double(s);
    return float(std::sqrt(sum / double(samples.size())));
}

float averageMagnitude(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += std::fabs(double(s));
    return float(sum / double(samples.size()));
}

float decibels(float rms, float reference) {
    const float db = 20.0f * std::log10(rms / reference);
    // Written so that −inf (silence) and NaN (a broken buffer) both land on the floor: the jumper
    // compares this figure every physics step and must never see a NaN.
    return db > kSilenceDb ? db : kSilenceDb;
}

int strongestBin(std::span<const float> spectrum, float threshold, int firstBin) {
    float maxV = 0;
    int maxN = 0;
    for (int i = firstBin < 0 ? 0 : firstBin; i < int(spectrum.size()); ++i) {
        const float v = spectrum[size_t(i)];
        if (v > maxV && v > threshold) {
            maxV = v;
            maxN = i;
        }
    }
    return maxN;
}

float refineBin(std::span<const float> spectrum, int bin) {
    const int n = int(spectrum.size());
    if (bin <= 0 || bin >= n - 1) return float(bin < 0 ? 0 : bin);
    const size_t at = size_t(bin);
    const float peak = spectrum[at];
    // strongestBin only picks bins above zero, but a caller may hand any bin in.
    if (!(peak > 0)) return float(bin);
    const float dL = spectrum[at - 1] / peak;
    const float dR = spectrum[at + 1] / peak;
    return float(bin) + 0.5f * (dR * dR - dL * dL);
}

}  // namespace game::levelmath
