// The three listening steps of the voice calibration, fed one level a frame: the room for 2 s,
// then a comfortable hum, then a shout. It knows nothing of widgets or microphones, so the steps
// can be checked with made-up levels; the calibration screen (VoiceCalibrator) feeds it the
// analyser's figure and shows where it stands.
//
// The room is the 90th percentile of its frames (so the odd quiet frame does not pull it down,
// and the odd click does not push it up). A hum counts only from 6 dB over the room and a shout
// only from 6 dB over the hum, so a player who starts late, or drops out for a breath, is
// measured on their voice alone. The hum is the median of the frames that counted; the shout,
// short and with a rise and a fall among them, their 80th percentile.
//
// Fed the hum detector's score as well (VoiceProcessing), it also measures how hum-like the room
// is (the 90th percentile of its scores) and takes a hum that the detector tells apart from the
// room even when it is only a few decibels louder: a frame counts from 2 dB over the room when
// its score stands clear of the room's. A room so loud that no hum could be told from it, or
// where the voice was heard but never told apart, ends the hum step with RoomTooLoud.
#pragma once

#include <optional>
#include <vector>

#include "game/voice/VoiceCalibration.h"

namespace game {

class CalibrationSession {
  public:
    enum class Step { Idle, Noise, Hum, Shout, Done, Failed };
    // NoSignal: the room measured digital silence (the analyser's floor), which no microphone
    // that works gives: there is nothing to calibrate.
    enum class Problem { None, NoHum, NoShout, RoomTooLoud, NoSignal };

    static constexpr double kNoiseSeconds = 2.0;
    // Time of voice the hum step wants, and the least and most of a shout.
    static constexpr double kHumSeconds = 1.5;
    static constexpr double kShoutMinSeconds = 0.2;
    static constexpr double kShoutMaxSeconds = 1.0;
    // A step that hears nothing it wants for this long gives up and says why.
    static constexpr double kStepTimeout = 10.0;
    // A room at this level or over leaves no room for a hum and a shout over it.
    static constexpr float kLoudestRoomDb = -3;
    // What feed() without a score passes: the level-only steps of old.
    static constexpr float kNoScore = -1;

    // Starts over at the room step (also after a result or a failure).
    void begin();
    // One frame: the level heard and the frame's length in seconds; with the detector's score
    // of the frame (0 … 1), the steps measure how hum-like the room and the hum are too.
    void feed(float db, double seconds) { feed(db, kNoScore, seconds); }
    void feed(float db, float score, double seconds);

    Step step() const { return step_; }
    Problem problem() const { return problem_; }
    bool listening() const {
        return step_ == Step::Noise || step_ == Step::Hum || step_ == Step::Shout;
    }
    // Seconds spent in the current step.
    double elapsed() const { return elapsed_; }
    // How far the current step has got, 0 … 1.
    float progress() const;
    // The levels measured so far (nothing for a step not yet done).
    std::optional<float> noiseDb() const { return noise_; }
    std::optional<float> humDb() const { return hum_; }
    std::optional<float> shoutDb() const { return shout_; }
    std::optional<float> roomTone() const { return roomTone_; }
    std::optional<float> humTone() const { return humTone_; }
    // The least level that counts as voice in the current step (the hum's and the shout's).
    std::optional<float> countsFromDb() const;
    // The calibration, once all three steps are done.
    std::optional<VoiceCalibration> result() const;

  private:
    void enter(Step s);
    void finishNoise();
    void finishHum();
    void finishShout();

    Step step_ = Step::Idle;
    Problem problem_ = Problem::None;
    double elapsed_ = 0;  // in the current step
    double counted_ = 0;  // of voice the step wanted
    // Whether a hum frame counts: loud enough over the room, or hum-like and a little over it.
    bool humCounts(float db, float score) const;

    double near_ = 0;  // hum step: seconds of voice over the room that did not count
    std::vector<float> frames_, scores_;
    std::optional<float> noise_, hum_, shout_, roomTone_, humTone_;
};

}  // namespace game
