// One of the machine's capture devices, through SDL. SDL converts whatever the hardware gives to
// mono float at the asked rate; we take it off SDL's queue on the main thread every frame.
#pragma once

#include <cstdint>

#include "engine/audio/MicrophoneDevice.h"
#include "engine/audio/SdlAudio.h"

namespace vox {

class SdlMicrophone : public MicrophoneDevice {
  public:
    // Samples per capture block we ask SDL for (its capture buffer).
    static constexpr int kBlock = kCaptureBlock;

    explicit SdlMicrophone(std::string name);
    ~SdlMicrophone() override;

    Status open(int rate) override;
    bool pull(double seconds, std::vector<float>& out) override;
    void close() override;

  private:
    SdlAudio sdl_;
    uint32_t device_ = 0;
};

}  // namespace vox
