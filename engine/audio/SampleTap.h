// The tap of a source: the last samples it played, per output channel, for the level meters and
// the spectrum. A fixed ring, so writing and reading never allocate.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace vox {

class SampleTap {
  public:
    // Long enough for a spectrum of 8192 bins, which reads twice as many samples.
    static constexpr int kCapacity = 16384;
    static constexpr int kChannels = 2;

    SampleTap();

    // Appends n frames; `right` may be null for a mono source (both channels get `left`).
    void write(const float* left, const float* right, int n);
    // Appends n frames of silence (cheap once the ring holds nothing but silence).
    void writeSilence(int n);
    // The last out.size() samples of `channel`, oldest first. What the ring does not hold yet
    // (or cannot hold) reads as silence.
    void latest(std::span<float> out, int channel = 0) const;
    // Frames written since the start.
    uint64_t written() const { return written_; }
    void clear();

  private:
    std::vector<float> ring_[kChannels];
    int head_ = 0;  // next index to write
    uint64_t written_ = 0;
    int silentRun_ = kCapacity;  // trailing silent frames in the ring (capped at the capacity)
};

}  // namespace vox
