// A share of SDL's audio subsystem. The output device, each open capture device and the device
// list each hold one, so SDL audio is up exactly while something uses it — and never in a
// headless run that touches no device.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/Error.h"

namespace vox {

class SdlAudio {
  public:
    SdlAudio() = default;
    ~SdlAudio() { release(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Brings the subsystem up (once per holder), or says why SDL cannot.
    Status acquire();
    void release();
    bool held() const { return held_; }

    // Takes a share and opens a device in 32-bit float with exactly these channels and rate
    // (SDL converts from whatever the hardware has), queued rather than called back: the main
    // thread queues output and dequeues capture. An empty name is the default device. Returns the
    // started device, or why not (and the share let go).
    Result<uint32_t> openQueuedDevice(const std::string& name, bool capture, int channels, int rate,
                                      int blockFrames);
    // Closes a device opened here, if any, and lets the share go.
    void closeDevice(uint32_t& device);

  private:
    bool held_ = false;
};

}  // namespace vox
