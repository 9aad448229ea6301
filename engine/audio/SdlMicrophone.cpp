// SDL capture.
#include "engine/audio/SdlMicrophone.h"

#include <SDL.h>

namespace vox {

SdlMicrophone::SdlMicrophone(std::string name) : MicrophoneDevice(std::move(name)) {}

SdlMicrophone::~SdlMicrophone() {
    close();
}

Status SdlMicrophone::open(int rate) {
    close();
    // Mono at the asked rate: SDL converts from the hardware's format to exactly this one.
    Result<uint32_t> device = sdl_.openQueuedDevice(name(), true, 1, rate, kBlock);
    if (!device) return device.status();
    device_ = *device;
    return {};
}

bool SdlMicrophone::pull(double, std::vector<float>& out) {
    if (device_ == 0) return false;
    float block[1024];
    for (;;) {
        Uint32 got = SDL_DequeueAudio(device_, block, sizeof block);
        if (got == 0) break;
        out.insert(out.end(), block, block + got / sizeof(float));
        if (got < sizeof block) break;
    }
    return SDL_GetAudioDeviceStatus(device_) != SDL_AUDIO_STOPPED;
}

void SdlMicrophone::close() { sdl_.closeDevice(device_); }

}  // namespace vox
