// Noise suppression for a voice, on WebRTC's audio processing (high-pass filter and noise
// suppression): a steady room — a fan, traffic, the hiss of a cheap microphone — is taken out of
// the signal while a voice, held tone or not, stays. It works in blocks of 10 ms; samples that do
// not fill a block wait for the next call, so the output runs at most one block behind the input.
// The library stays behind this header: nothing of it shows to the engine's users.
#pragma once

#include <memory>
#include <span>
#include <vector>

namespace vox {

class NoiseSuppressor {
  public:
    // `rate`: the sample rate in Hz of what is fed (any rate; 10 ms blocks of it).
    explicit NoiseSuppressor(int rate);
    ~NoiseSuppressor();
    NoiseSuppressor(const NoiseSuppressor&) = delete;
    NoiseSuppressor& operator=(const NoiseSuppressor&) = delete;

    // Whether the library took the configuration; when not, process() passes samples through.
    bool ok() const { return ok_; }
    int rate() const { return rate_; }
    int blockSize() const { return block_; }

    // Feeds `in` and appends every block completed by it, cleaned, to `out`.
    void process(std::span<const float> in, std::vector<float>& out);
    // Forgets what it has learnt of the room and any samples waiting for their block.
    void reset();

  private:
    struct Library;
    std::unique_ptr<Library> lib_;
    int rate_;
    int block_;
    bool ok_ = false;
    std::vector<float> pending_;  // samples of the block being filled
};

}  // namespace vox
