// The runner's loudness for a calibrated player. Left alone the runner steers by the mean
// magnitude of its newest samples times a fixed factor (100), against its slider's thresholds
// W = 3 / v and J = 10 / v, and leaps at loudness / 3. That asks for a loud voice (a hum must
// reach about −10 dB on the analyser's scale to run at all), and, with its fixed 10.5 dB between
// running and jumping, a room or a hum can never be told apart from a shout by the slider alone.
//
// With a calibration the magnitude goes through this curve instead: on the decibel scales of
// both, it passes through three points, so that with the slider where the scene starts it
//   - the calibrated walk floor (between the room and the hum) gives W, so the hum runs and the
//     room stands still;
//   - the calibrated jump threshold (between the hum and the shout) gives J;
//   - the calibrated shout gives 1.5 J, a leap half as fast again as the quietest, which clears
//     the course's gaps without sending the runner off the top of the screen;
// and it rises one for one below the first point and above the last. A quieter microphone moves
// the three points with it, so it gives the same loudness for the same voice. The slider still
// works as always: a lower value asks for more voice.
#pragma once

#include <array>

#include "game/voice/VoiceCalibration.h"

namespace game {

class RunnerVoiceCurve {
  public:
    // How far over J the calibrated shout lands.
    static constexpr float kShoutOverJump = 1.5f;

    // `sliderStart`: the slider value (0.01 … 1) the points are laid out for.
    RunnerVoiceCurve(const VoiceCalibration& calibration, float sliderStart);

    // The loudness of a mean magnitude (Σ|s| / n over the newest samples).
    float loudness(float meanMagnitude) const;

    // The mean magnitude a voice of `db` on the analyser's scale gives: a voice is close to a
    // sine there, whose mean magnitude is 2√2/π of its RMS.
    static float meanMagnitudeOf(float db);

  private:
    struct Point {
        float in, out;  // decibels of magnitude and of loudness
    };
    std::array<Point, 3> points_;
};

}  // namespace game
