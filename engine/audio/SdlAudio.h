// A share of SDL's audio subsystem. The output device, each open capture device and the device
// list each hold one, so SDL audio is up exactly while something uses it — and never in a
// headless run that touches no device.
#pragma once

#include <string>

namespace vox {

class SdlAudio {
  public:
    SdlAudio() = default;
    ~SdlAudio() { release(); }
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    // Brings the subsystem up (once per holder); false with `why` set when SDL cannot.
    bool acquire(std::string& why);
    void release();
    bool held() const { return held_; }

  private:
    bool held_ = false;
};

}  // namespace vox
