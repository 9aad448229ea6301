// The speakers: SDL's output device, fed from the main thread through SDL's queue (SDL's own
// thread only drains it). We keep the queue a little ahead of the device — a couple of frames —
// so sounds start promptly and a slow frame does not starve it.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "engine/audio/SdlAudio.h"
#include "engine/core/Error.h"

namespace vox {

class AudioOutput {
  public:
    static constexpr int kBlock = 512;  // device buffer in frames, about 12 ms at 44.1 kHz

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default output for stereo float at `rate`; false with `why` set when it cannot.
    Status open(int rate);
    void close();
    bool isOpen() const { return device_ != 0; }

    // Frames still waiting in the queue.
    int queuedFrames() const;
    // How many frames to mix now so that about `ahead` frames wait in the queue.
    int framesWanted(int ahead) const;
    void queue(std::span<const float> interleaved);

  private:
    SdlAudio sdl_;
    uint32_t device_ = 0;
};

}  // namespace vox
