// Turns a sound recipe into samples: band-limited oscillators, envelopes, filters, drums and an
// echo. The same recipe always gives the same samples (noise comes from a fixed seed).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/SoundRecipe.h"

namespace vox {

class SoundSynth {
  public:
    explicit SoundSynth(int rate) : rate_(rate) {}

    // Mono samples at the synthesiser's rate. A looping recipe gives exactly its length, with the
    // tails folded onto the start; any other keeps its tails (releases, echoes) to the end.
    std::vector<float> render(const SoundRecipe& recipe, uint32_t seed = 1) const;

  private:
    struct Noise;
    void renderTone(const Tone& tone, float freq, float to, bool expSweep, double start,
                    double hold, double length, Noise& noise, std::vector<float>& out) const;
    void renderDrum(char drum, double start, float gain, Noise& noise,
                    std::vector<float>& out) const;
    void applyEcho(const SoundRecipe& r, std::vector<float>& out) const;

    int rate_;
};

}  // namespace vox
