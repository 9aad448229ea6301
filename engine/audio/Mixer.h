// The one mixer, on the main thread: every frame it renders each source's samples, keeps their
// taps, and sums what is audible into the stereo output that goes to the device (or nowhere, when
// headless — the taps behave the same either way).
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/Voice.h"

namespace vox {

class SoundClip;
class SoundSource;

class Mixer {
  public:
    explicit Mixer(int rate);
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    int rate() const { return rate_; }

    // Sources join when they are made and leave when they go, in a fixed order, so a mix
    // repeats bit for bit.
    void add(SoundSource* s);
    void remove(SoundSource* s);
    size_t sourceCount() const { return sources_.size(); }

    // Sources playing a microphone clip take in what was recorded since the last call; `n` is
    // the frames of silence a stopped recording gives them.
    void followRecordings(int n);
    // Mixes n frames: interleaved stereo, clamped to ±1. The span lives until the next call.
    std::span<const float> mix(int n);

    // A sound of the engine's own (not on any object, so it survives scene loads).
    void playOnce(std::shared_ptr<const SoundClip> clip, float volume = 1.0f);
    // The loudest sample of the last mix, before clamping (above 1 means it clipped).
    float lastPeak() const { return lastPeak_; }

  private:
    void reserve(int n);

    int rate_;
    std::vector<SoundSource*> sources_;
    std::vector<Voice> voices_;
    std::vector<float> scratchL_, scratchR_, busL_, busR_, out_;
    float lastPeak_ = 0;
};

}  // namespace vox
