// KissFFT plans, windows and the magnitude scale.
#include "engine/audio/Spectrum.h"

#include <kiss_fftr.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/SampleTap.h"

namespace vox {

// Turns a block of samples into a magnitude for each frequency bin. Both compute overloads pick
// the plan for the requested bin count, fill its input buffer with twice that many samples and
// hand over to transform, which applies the window, runs the real FFT and scales the result. Plans
// are kept between calls and share their buffers across window kinds, so the input has to be
// filled afresh before each transform.
float spectrumWindowWeight(SpectrumWindow kind, int i, int n) {
    if (n <= 1) return 1.0f;
    const double x = double(i) / double(n);  // periodic: one full period over n samples
    const double t = 2.0 * M_PI * x;
    switch (kind) {
        case SpectrumWindow::Rectangular:
            return 1.0f;
        case SpectrumWindow::Triangle:
            return float(1.0 - std::fabs(2.0 * x - 1.0));
        case SpectrumWindow::Hamming:
            return float(0.54 - 0.46 * std::cos(t));
        case SpectrumWindow::Hann:
            return float(0.5 - 0.5 * std::cos(t));
        case SpectrumWindow::Blackman:
            return float(0.42 - 0.5 * std::cos(t) + 0.08 * std::cos(2 * t));
        case SpectrumWindow::BlackmanHarris:
            return float(0.35875 - 0.48829 * std::cos(t) + 0.14128 * std::cos(2 * t) -
                         0.01168 * std::cos(3 * t));
    }
    return 1.0f;
}

// Everything one size needs, with a weight table and a scale for each window kind built up front.
// The FFT yields bins + 1 values; transform leaves out the last one, at the Nyquist frequency.
struct Spectrum::Plan {
    int bins = 0;
    int nfft = 0;
    kiss_fftr_cfg cfg = nullptr;
    std::vector<float> input;
    std::vector<kiss_fft_cpx> output;
    std::vector<float> windows[kSpectrumWindowKinds];
    float scale[kSpectrumWindowKinds] = {};  // 2 / (sum of the window's weights)

    explicit Plan(int b) : bins(b), nfft(2 * b) {
        cfg = kiss_fftr_alloc(nfft, 0, nullptr, nullptr);
        input.assign(size_t(nfft), 0.0f);
        output.assign(size_t(b) + 1, kiss_fft_cpx{0, 0});
        for (int k = 0; k < kSpectrumWindowKinds; ++k) {
            auto& w = windows[k];
            w.resize(size_t(nfft));
            double sum = 0;
            for (int i = 0; i < nfft; ++i) {
                w[size_t(i)] = spectrumWindowWeight(SpectrumWindow(k), i, nfft);
                sum += w[size_t(i)];
            }
            // A sine centred on a bin splits its energy between two mirror bins, so its magnitude
            // is A times half the window's sum. With 4 bins and no window the sum is 8, the raw
            // peak is 4A, and the scale of 0.25 brings it back to A.
            scale[k] = sum > 0 ? float(2.0 / sum) : 0.0f;
        }
    }
    ~Plan() { kiss_fftr_free(cfg); }
};

Spectrum::Spectrum() = default;
Spectrum::~Spectrum() = default;

Spectrum::Plan& Spectrum::plan(int bins) {
    if (last_ && last_->bins == bins) return *last_;
    // Plans are held by pointer, so last_ stays valid when plans_ grows.
    for (auto& p : plans_)
        if (p->bins == bins) return *(last_ = p.get());
    plans_.push_back(std::make_unique<Plan>(bins));
    return *(last_ = plans_.back().get());
}

void Spectrum::compute(const SampleTap& tap, int channel, std::span<float> out,
                       SpectrumWindow window) {
    int bins = std::min(int(out.size()), kMaxBins);
    if (bins <= 0) return;
    Plan& p = plan(bins);
    tap.latest(p.input, channel);
    transform(p, out, window);
}

void Spectrum::compute(std::span<const float> samples, std::span<float> out,
                       SpectrumWindow window) {
    int bins = std::min(int(out.size()), kMaxBins);
    if (bins <= 0) return;
    Plan& p = plan(bins);
    // Fewer samples than the plan wants: the missing oldest ones are silence.
    size_t have = std::min(samples.size(), p.input.size());
    size_t pad = p.input.size() - have;
    std::fill(p.input.begin(), p.input.begin() + long(pad), 0.0f);
    // Extra samples are dropped from the front. With 4 bins the plan wants 8 samples: given 5, it
    // gets three zeros and then those 5; given 10, it gets the newest 8.
    std::copy(samples.end() - long(have), samples.end(), p.input.begin() + long(pad));
    transform(p, out, window);
}

void Spectrum::transform(Plan& p, std::span<float> out, SpectrumWindow window) {
    // The kind indexes the tables, so a number out of range is pulled to the nearest kind: 9
    // becomes 5.
    int k = std::clamp(int(window), 0, kSpectrumWindowKinds - 1);
    const float* w = p.windows[k].data();
    float* in = p.input.data();
    // The weights are multiplied into the plan's own input, which overwrites the samples.
    // Rectangular weights are all one and can be skipped.
    if (SpectrumWindow(k) != SpectrumWindow::Rectangular)
        for (int i = 0; i < p.nfft; ++i) in[i] *= w[i];
    kiss_fftr(p.cfg, in, p.output.data());
    const float scale = p.scale[k];
    for (int i = 0; i < p.bins; ++i) {
        const kiss_fft_cpx c = p.output[size_t(i)];
        out[size_t(i)] = std::sqrt(c.r * c.r + c.i * c.i) * scale;
    }
    // DC has no mirror image to fold in, so it reads its plain mean.
    out[0] *= 0.5f;
    if (out.size() > size_t(p.bins)) std::fill(out.begin() + p.bins, out.end(), 0.0f);
}

}  // namespace vox
