// Tells a held hum from the rest of a room. Loudness alone cannot: a television, people talking
// nearby or a fan can be as loud as a player's hum. A hum is steady and tonal — one pitch, held,
// with its harmonics — while talk breaks into syllables whose pitch glides, music moves from note
// to note under a mix of instruments, and a fan spreads its sound flat over every frequency.
//
// Fed one magnitude spectrum a frame, it finds the pitch (the strongest partial between 70 Hz and
// 1 kHz, or the fundamental it is a harmonic of), measures how much of the energy between 70 Hz
// and 4 kHz sits on that pitch's harmonics over what a flat noise would put there (the tonality:
// 1 for a clean voiced tone, 0 for noise), and whether the pitch has held
// within a small band for a short while (another voice covering it for a moment does not end the
// hold). Its score is the tonality while the pitch holds and 0 otherwise: how hum-like the frame
// is.
#pragma once

#include <span>

namespace game {

class HumDetector {
  public:
    static constexpr float kLowestHz = 70;
    static constexpr float kHighestPitchHz = 1000;
    static constexpr float kHighestHz = 4000;
    // The strongest partial may be up to this harmonic of the pitch.
    static constexpr int kMostHarmonic = 6;
    // How long, and how closely, a pitch must hold to count as held.
    static constexpr double kHoldSeconds = 0.15;
    static constexpr float kHoldBand = 0.03f;  // ± this fraction of the pitch
    // How long a held pitch may be covered by another before the hold ends.
    static constexpr double kAwaySeconds = 0.1;

    // One frame: `spectrum` from 0 Hz in steps of `binHz`, `seconds` since the previous frame.
    void update(std::span<const float> spectrum, float binHz, double seconds);
    void reset();

    float pitchHz() const { return pitch_; }
    float tonality() const { return tonality_; }
    bool held() const { return heldFor_ >= kHoldSeconds; }
    float score() const { return held() ? tonality_ : 0.0f; }

  private:
    float pitch_ = 0;
    float tonality_ = 0;
    float anchor_ = 0;    // the pitch the current hold started on
    double heldFor_ = 0;  // seconds the pitch has stayed near the anchor
    double awayFor_ = 0;  // seconds a held pitch has been covered
};

}  // namespace game
