// The window kinds a spectrum can be taken with. Scene files store them as their number, so the
// order below is part of the file format.
#pragma once

namespace vox {

enum class SpectrumWindow {
    Rectangular = 0,
    Triangle = 1,
    Hamming = 2,
    Hann = 3,
    Blackman = 4,
    BlackmanHarris = 5,
};

constexpr int kSpectrumWindowKinds = 6;

// The weight of sample i of n. The windows are the periodic kind (the period is n, not n - 1),
// which is what a DFT of n samples wants: a tone centred on a bin leaks into a fixed, known set of
// neighbours and nowhere else.
float spectrumWindowWeight(SpectrumWindow kind, int i, int n);

}  // namespace vox
