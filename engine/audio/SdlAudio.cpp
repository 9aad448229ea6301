// SDL audio subsystem sharing (SDL counts the holders itself).
#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include "engine/audio/AlsaReports.h"

namespace vox {

// Holds at most one share of SDL's audio subsystem per object, with held_ telling whether it is
// taken. Opening a device acquires the share first; a failed open or closeDevice() releases it, so
// one object suits one device at a time.
bool SdlAudio::acquire(std::string& why) {
    if (held_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    // Before any device is opened: a failure is then said once, by the game.
    silenceAlsaReports();
    held_ = true;
    return true;
}

uint32_t SdlAudio::openQueuedDevice(const std::string& name, bool capture, int channels, int rate,
                                    int blockFrames, std::string& why) {
    if (!acquire(why)) return 0;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(channels);
    want.samples = Uint16(blockFrames);
    // Without a callback SDL works in queue mode, which SDL_DequeueAudio needs.
    want.callback = nullptr;
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture ? 1 : 0, &want, &have, 0);
    if (device == 0) {
        why = SDL_GetError();
        release();
        return 0;
    }
    // SDL opens devices paused.
    SDL_PauseAudioDevice(device, 0);
    return device;
}

void SdlAudio::closeDevice(uint32_t& device) {
    if (device != 0) SDL_CloseAudioDevice(device);
    // Zeroed so that a second close does not close the same id again.
    device = 0;
    release();
}

void SdlAudio::release() {
    // An extra quit would take away a share that another holder counts on.
    if (!held_) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    held_ = false;
}

}  // namespace vox
