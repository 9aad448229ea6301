// The calibration's listening steps.
#include "game/voice/CalibrationSession.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Frame times add up with rounding: 120 frames of 1/60 s fall a hair short of 2 s.
constexpr double kSlack = 1e-6;

// The value a fraction `q` of the way up the sorted frames (nearest rank).
float quantile(std::vector<float>& v, double q) {
    if (v.empty()) return VoiceCalibration::kLowestDb;
    const size_t at = std::min(v.size() - 1, size_t(std::floor(q * double(v.size() - 1) + 0.5)));
    std::nth_element(v.begin(), v.begin() + long(at), v.end());
    return v[at];
}

}  // namespace

void CalibrationSession::begin() {
    noise_.reset();
    hum_.reset();
    shout_.reset();
    roomTone_.reset();
    humTone_.reset();
    problem_ = Problem::None;
    enter(Step::Noise);
}

void CalibrationSession::enter(Step s) {
    step_ = s;
    elapsed_ = 0;
    counted_ = 0;
    near_ = 0;
    frames_.clear();
    scores_.clear();
    // A step holds at most a few hundred frames; the room's 2 s at 240 fps is the most.
    frames_.reserve(512);
    scores_.reserve(512);
}

std::optional<float> CalibrationSession::countsFromDb() const {
    // With the detector, a hum-like frame counts from a few decibels over the room.
    if (step_ == Step::Hum && noise_)
        return *noise_ + (roomTone_ ? VoiceCalibration::kFewDb : VoiceCalibration::kMinSpreadDb);
    if (step_ == Step::Shout && hum_) return *hum_ + VoiceCalibration::kMinSpreadDb;
    return std::nullopt;
}

bool CalibrationSession::humCounts(float db, float score) const {
    if (db >= *noise_ + VoiceCalibration::kMinSpreadDb) return true;
    if (!roomTone_ || score < 0) return false;
    return db >= *noise_ + VoiceCalibration::kFewDb &&
           score >= std::max(*roomTone_ + VoiceCalibration::kMinToneSpread,
                             VoiceCalibration::kLowestTone);
}

void CalibrationSession::feed(float db, float score, double seconds) {
    if (!listening() || !(seconds > 0)) return;
    // The analyser never gives less than its floor; anything else (a NaN) is not a level.
    if (!(db >= VoiceCalibration::kLowestDb)) db = VoiceCalibration::kLowestDb;
    const bool scored = score >= 0 && score <= 1;
    elapsed_ += seconds;
    switch (step_) {
        case Step::Noise:
            frames_.push_back(db);
            if (scored) scores_.push_back(score);
            counted_ = elapsed_;
            if (elapsed_ + kSlack >= kNoiseSeconds) finishNoise();
            return;
        case Step::Hum:
            if (humCounts(db, scored ? score : kNoScore)) {
                frames_.push_back(db);
                if (scored) scores_.push_back(score);
                counted_ += seconds;
            } else if (db >= *noise_ + VoiceCalibration::kFewDb) {
                near_ += seconds;
            }
            if (counted_ + kSlack >= kHumSeconds) {
                finishHum();
            } else if (elapsed_ >= kStepTimeout) {
                // Voice was there, but never enough of it stood out from the room.
                // (Only the detector can tell; on levels alone a quiet hum is just quiet.)
                problem_ =
                    roomTone_ && near_ >= kHumSeconds ? Problem::RoomTooLoud : Problem::NoHum;
                enter(Step::Failed);
            }
            return;
        case Step::Shout: {
            const bool loud = db >= *countsFromDb();
            if (loud) {
                frames_.push_back(db);
                counted_ += seconds;
            }
            // A shout is over when the voice falls back, or after a second of it.
            if ((counted_ + kSlack >= kShoutMinSeconds && !loud) ||
                counted_ + kSlack >= kShoutMaxSeconds) {
                finishShout();
            } else if (elapsed_ >= kStepTimeout && counted_ + kSlack < kShoutMinSeconds) {
                problem_ = Problem::NoShout;
                enter(Step::Failed);
            }
            return;
        }
        default:
            return;
    }
}

void CalibrationSession::finishNoise() {
    noise_ = quantile(frames_, 0.9);
    // Only a room scored in every frame has a score: a mixed feed is not a measurement.
    if (!scores_.empty() && scores_.size() == frames_.size()) roomTone_ = quantile(scores_, 0.97);
    if (*noise_ <= VoiceCalibration::kLowestDb + 1) {
        problem_ = Problem::NoSignal;
        enter(Step::Failed);
        return;
    }
    if (*noise_ >= kLoudestRoomDb) {
        problem_ = Problem::RoomTooLoud;
        enter(Step::Failed);
        return;
    }
    enter(Step::Hum);
}

void CalibrationSession::finishHum() {
    hum_ = quantile(frames_, 0.5);
    if (roomTone_ && scores_.size() == frames_.size()) humTone_ = quantile(scores_, 0.5);
    if (!humTone_) roomTone_.reset();
    enter(Step::Shout);
}

void CalibrationSession::finishShout() {
    // A shout is short, and the frames that count take in its rise and its fall: the median
    // would sit under the shout itself.
    shout_ = quantile(frames_, 0.8);
    enter(Step::Done);
}

float CalibrationSession::progress() const {
    double want = 0;
    switch (step_) {
        case Step::Noise:
            want = kNoiseSeconds;
            break;
        case Step::Hum:
            want = kHumSeconds;
            break;
        case Step::Shout:
            want = kShoutMinSeconds;
            break;
        case Step::Done:
            return 1;
        default:
            return 0;
    }
    return float(std::clamp(counted_ / want, 0.0, 1.0));
}

std::optional<VoiceCalibration> CalibrationSession::result() const {
    if (step_ != Step::Done || !noise_ || !hum_ || !shout_) return std::nullopt;
    VoiceCalibration c{*noise_, *hum_, *shout_, roomTone_, humTone_};
    if (!c.usable()) return std::nullopt;
    return c;
}

}  // namespace game
