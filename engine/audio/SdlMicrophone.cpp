// SDL capture.
#include "engine/audio/SdlMicrophone.h"

#include <SDL.h>

namespace vox {

SdlMicrophone::SdlMicrophone(std::string name) : MicrophoneDevice(std::move(name)) {}

SdlMicrophone::~SdlMicrophone() {
    close();
}

bool SdlMicrophone::open(int rate, std::string& why) {
    close();
    if (!sdl_.acquire(why)) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = kBlock;
    want.callback = nullptr;  // queued: we dequeue on the main thread
    // No allowed changes: SDL converts from the hardware's format to exactly this one.
    device_ = SDL_OpenAudioDevice(name().c_str(), 1, &want, &have, 0);
    if (device_ == 0) {
        why = SDL_GetError();
        sdl_.release();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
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

void SdlMicrophone::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    sdl_.release();
}

}  // namespace vox
