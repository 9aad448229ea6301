// The calibrated runner's loudness curve.
#include "game/modes/runner/RunnerVoiceCurve.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game {

namespace {

float toDb(float v) {
    return 20 * std::log10(v);
}

float fromDb(float db) {
    return std::pow(10.0f, db / 20);
}

}  // namespace

float RunnerVoiceCurve::meanMagnitudeOf(float db) {
    constexpr float kSineMeanOverRms = 2 * std::numbers::sqrt2_v<float> / std::numbers::pi_v<float>;
    return 0.1f * fromDb(db) * kSineMeanOverRms;
}

RunnerVoiceCurve::RunnerVoiceCurve(const VoiceCalibration& c, float sliderStart) {
    const float v = std::clamp(sliderStart, 0.01f, 1.0f);
    const float walk = 3 / v, jump = 10 / v;
    points_ = {Point{toDb(meanMagnitudeOf(c.walkFloorDb())), toDb(walk)},
               Point{toDb(meanMagnitudeOf(c.jumpDb())), toDb(jump)},
               Point{toDb(meanMagnitudeOf(c.shoutDb)), toDb(jump * kShoutOverJump)}};
    // A usable calibration has its shout over its jump threshold, but the curve must rise
    // whatever it is given: each point at least a hair to the right of the one before.
    for (size_t i = 1; i < points_.size(); ++i)
        points_[i].in = std::max(points_[i].in, points_[i - 1].in + 0.01f);
}

float RunnerVoiceCurve::loudness(float meanMagnitude) const {
    if (!(meanMagnitude > 0)) return 0;
    const float in = toDb(meanMagnitude);
    float out;
    if (in <= points_.front().in) {
        out = points_.front().out + (in - points_.front().in);
    } else if (in >= points_.back().in) {
        out = points_.back().out + (in - points_.back().in);
    } else {
        size_t i = 1;
        while (in > points_[i].in) ++i;
        const Point& a = points_[i - 1];
        const Point& b = points_[i];
        out = a.out + (in - a.in) * (b.out - a.out) / (b.in - a.in);
    }
    return fromDb(out);
}

}  // namespace game
