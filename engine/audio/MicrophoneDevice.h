// A microphone the game can record from: one of the machine's capture devices, a WAV file played
// as a microphone, or a synthetic one the tests feed. Devices are pulled on the main thread once
// a frame and deliver mono float samples at the rate they were opened with.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Error.h"

namespace vox {

class MicrophoneDevice {
  public:
    // Samples per capture block (5.8 ms at 44.1 kHz): what a device hands over at a time, and so
    // the longest the first sample of a shout waits in the device before the game can hear it.
    static constexpr int kCaptureBlock = 256;

    explicit MicrophoneDevice(std::string name) : name_(std::move(name)) {}
    virtual ~MicrophoneDevice() = default;
    MicrophoneDevice(const MicrophoneDevice&) = delete;
    MicrophoneDevice& operator=(const MicrophoneDevice&) = delete;

    const std::string& name() const { return name_; }

    // Opens for mono float samples at `rate`, or says why it cannot.
    virtual Status open(int rate) = 0;
    // Appends what was captured since the last pull; `seconds` is the frame's clock time. False
    // when the device has gone away (unplugged, permission withdrawn).
    virtual bool pull(double seconds, std::vector<float>& out) = 0;
    virtual void close() = 0;

  private:
    std::string name_;
};

}  // namespace vox
