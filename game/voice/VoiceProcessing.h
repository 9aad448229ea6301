// The voice as calibrated play hears it. The microphone's samples, as the source that plays them
// delivers them, pass a noise suppressor (a steady room is taken out) in blocks of 10 ms, and a
// hum detector reads the spectrum of the newest 4096 cleaned samples. Whether the player is
// humming is what the detector says, held a short while over syllable gaps, from a tonality the
// calibration chose between the room's and the player's hum.
//
// The level that walks and jumps stays the raw one, the analyser's (decibels of the RMS of the
// newest 1024 samples against 0.1), and db() gives the same figure: a suppressor takes any steady
// sound for the room, and a hum held for a second is steady — measured through it, a hum in pink
// noise fades by 9 dB within a second and would stop walking. The detector, which asks what the
// sound is rather than how loud, is what the cleaning is for.
//
// Uncalibrated play does not use it: the analyser reads the raw samples, as it always has.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/NoiseSuppressor.h"
#include "engine/audio/SampleTap.h"
#include "engine/audio/Spectrum.h"
#include "game/voice/HumDetector.h"
#include "game/voice/LevelMath.h"

namespace vox {
class SoundSource;
}

namespace game {

class VoiceProcessing {
  public:
    static constexpr int kLevelSamples = 1024;
    static constexpr int kSpectrumBins = 2048;  // over 4096 samples: 10.8 Hz a bin at 44.1 kHz
    // How long humming stays on after the detector last heard a hum.
    static constexpr double kHangSeconds = 0.15;
    // The least tonality that counts as a hum when no calibration says otherwise.
    static constexpr float kDefaultTone = 0.5f;

    explicit VoiceProcessing(int rate);

    // One frame: takes what `source` played since the last call (everything it holds the first
    // time, or after a gap too long for its tap), and `seconds` of frame time.
    void listen(const vox::SoundSource* source, double seconds);
    // The same on samples handed in directly (the benchmarks' and the tests' way in).
    void feed(std::span<const float> samples, double seconds);
    void reset();

    void setToneThreshold(float t) { toneThreshold_ = t; }
    float toneThreshold() const { return toneThreshold_; }
    // Talk, louder than the room, walks too: a voiced frame (tonality over the threshold, its
    // pitch held or not) from this level on counts as humming.
    void setTalkFromDb(float db) { talkFromDb_ = db; }

    // The level of the newest 1024 samples as they came, on the analyser's scale.
    float db() const { return db_; }
    const HumDetector& detector() const { return detector_; }
    // How hum-like this frame is (the detector's score).
    float humScore() const { return detector_.score(); }
    // Whether the player is humming: the score over the threshold now or a moment ago.
    bool humming() const { return humming_; }

  private:
    void analyse(double seconds);

    vox::NoiseSuppressor suppressor_;
    vox::SampleTap raw_, cleaned_;
    vox::Spectrum spectrum_;
    HumDetector detector_;
    std::vector<float> in_, out_, window_, bins_;
    uint64_t readUpTo_ = 0;  // the source's tap position taken so far
    bool started_ = false;
    float binHz_;
    float toneThreshold_ = kDefaultTone;
    float talkFromDb_ = 1e9f;
    float db_ = levelmath::kSilenceDb;
    double sinceHum_ = 1e9;
    bool humming_ = false;
};

}  // namespace game
