// The hum detector's pitch, tonality and hold.
#include "game/voice/HumDetector.h"

#include <algorithm>
#include <cmath>

#include "game/voice/LevelMath.h"

namespace game {

namespace {

float energyAround(std::span<const float> s, int centre, int from) {
    float e = 0;
    for (int i = std::max(centre - 1, from); i <= centre + 1 && i < int(s.size()); ++i)
        e += s[size_t(i)] * s[size_t(i)];
    return e;
}

float peakNear(std::span<const float> s, float bin) {
    const int c = int(std::lround(bin));
    float m = 0;
    for (int i = std::max(c - 1, 0); i <= c + 1 && i < int(s.size()); ++i)
        m = std::max(m, s[size_t(i)]);
    return m;
}

}  // namespace

void HumDetector::reset() {
    pitch_ = tonality_ = anchor_ = 0;
    heldFor_ = awayFor_ = 0;
}

void HumDetector::update(std::span<const float> spectrum, float binHz, double seconds) {
    const int n = int(spectrum.size());
    if (n < 8 || !(binHz > 0)) {
        reset();
        return;
    }
    const int lo = std::max(1, int(std::ceil(kLowestHz / binHz)));
    const int hiPitch = std::min(n - 2, int(kHighestPitchHz / binHz));
    const int hi = std::min(n - 1, int(kHighestHz / binHz));
    float total = 0;
    for (int i = lo; i <= hi; ++i) total += spectrum[size_t(i)] * spectrum[size_t(i)];

    const int peak = levelmath::strongestBin(spectrum.first(size_t(hiPitch) + 1), 0.0f, lo);
    if (peak < lo || !(total > 0)) {
        pitch_ = tonality_ = 0;
        heldFor_ = 0;
        return;
    }
    // The strongest partial of a voice is often not its fundamental but a harmonic near a
    // formant: of the fundamentals it may belong to, the pitch is the one whose harmonics hold
    // the most energy over what as many bins of a flat noise would hold.
    const float top = levelmath::refineBin(spectrum, peak) * binHz;
    float f = top, best = -1;
    for (int k = 1; k <= kMostHarmonic; ++k) {
        const float candidate = top / float(k);
        if (candidate < kLowestHz) break;
        // A fundamental with nothing at it is an octave error, not the pitch.
        if (k > 1 && peakNear(spectrum, candidate / binHz) < 0.1f * spectrum[size_t(peak)])
            continue;
        float harmonic = 0;
        int bins = 0, next = lo;
        for (int h = 1; float(h) * candidate <= kHighestHz; ++h) {
            const int c = int(std::lround(float(h) * candidate / binHz));
            if (c + 1 < next) continue;
            const int from = std::max(c - 1, next);
            harmonic += energyAround(spectrum, c, next);
            bins += std::min(c + 1, hi) - from + 1;
            next = c + 2;
        }
        const float chance = std::min(0.95f, float(bins) / float(hi - lo + 1));
        const float over = (harmonic / total - chance) / (1 - chance);
        // A lower fundamental has to explain clearly more, or the higher one stays.
        if (over > best + (k > 1 ? 0.05f : 0.0f)) {
            best = over;
            f = candidate;
        }
    }
    pitch_ = f;
    tonality_ = std::clamp(best, 0.0f, 1.0f);

    if (anchor_ > 0 && std::fabs(f - anchor_) <= kHoldBand * anchor_) {
        heldFor_ += seconds;
        awayFor_ = 0;
        // A held hum drifts a little over seconds; the anchor follows it.
        anchor_ += 0.2f * (f - anchor_);
    } else if (heldFor_ >= kHoldSeconds && (awayFor_ += seconds) <= kAwaySeconds) {
        // Another voice over the hum for a moment (a word across the room) does not end the
        // hold; this frame, whose pitch is that voice's, just does not score as the hum.
        tonality_ = 0;
    } else {
        anchor_ = f;
        heldFor_ = 0;
        awayFor_ = 0;
    }
}

}  // namespace game
