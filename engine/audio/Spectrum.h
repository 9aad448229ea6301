// Magnitude spectra on KissFFT. One plan per size, made on the first call of that size together
// with its buffers and window tables; later calls of a size allocate nothing.
#pragma once

#include <memory>
#include <span>
#include <vector>

#include "engine/audio/SpectrumWindow.h"

namespace vox {

class SampleTap;

class Spectrum {
  public:
    // The largest number of bins; bigger requests get zeros past it.
    static constexpr int kMaxBins = 8192;

    Spectrum();
    ~Spectrum();
    Spectrum(const Spectrum&) = delete;
    Spectrum& operator=(const Spectrum&) = delete;

    // out.size() bins from 0 to the Nyquist frequency, taken over the last 2 · out.size() samples
    // of the tap's channel. Bin k is centred on k · rate / (2 · bins). A sine of amplitude A
    // centred on a bin reads A there, whatever the window: each window's gain is divided out.
    void compute(const SampleTap& tap, int channel, std::span<float> out, SpectrumWindow window);
    // The same over explicit samples: `samples` must hold 2 · out.size() values.
    void compute(std::span<const float> samples, std::span<float> out, SpectrumWindow window);

    // Sizes planned so far (for the tests of the allocation rule).
    int plannedSizes() const { return int(plans_.size()); }

  private:
    struct Plan;
    Plan& plan(int bins);
    void transform(Plan& p, std::span<float> out, SpectrumWindow window);

    std::vector<std::unique_ptr<Plan>> plans_;
    Plan* last_ = nullptr;
};

}  // namespace vox
