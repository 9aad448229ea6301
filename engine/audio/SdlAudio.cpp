// SDL audio subsystem sharing (SDL counts the holders itself).
#include "engine/audio/SdlAudio.h"

#include <SDL.h>

#include "engine/audio/AlsaReports.h"

namespace vox {

// Takes one counted share of SDL's audio subsystem for a holder, opens queued devices on that
// share and gives it back. held_ lets acquire() and release() be repeated without upsetting SDL's
// count, so a failed open, a close and the destructor can each call release(). A device has to be
// closed before its share goes.
Status SdlAudio::acquire() {
    if (held_) return {};
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return Status::failed(SDL_GetError());
    // Before any device is opened: a failure is then said once, by the game.
    silenceAlsaReports();
    held_ = true;
    return {};
}

Result<uint32_t> SdlAudio::openQueuedDevice(const std::string& name, bool capture, int channels,
                                            int rate, int blockFrames) {
    if (Status up = acquire(); !up) return up;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = Uint8(channels);
    want.samples = Uint16(blockFrames);
    want.callback = nullptr;
    SDL_AudioDeviceID device =
        SDL_OpenAudioDevice(name.empty() ? nullptr : name.c_str(), capture ? 1 : 0, &want, &have, 0);
    if (device == 0) {
        // Read before release(), since shutting the subsystem down may change SDL's current error
        // text.
        Status failed = Status::failed(SDL_GetError());
        release();
        return failed;
    }
    // SDL opens a device paused; until this call no queued sound plays and no capture arrives.
    SDL_PauseAudioDevice(device, 0);
    return uint32_t(device);
}

void SdlAudio::closeDevice(uint32_t& device) {
    if (device != 0) SDL_CloseAudioDevice(device);
    device = 0;
    release();
}

void SdlAudio::release() {
    if (!held_) return;
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    held_ = false;
}

}  // namespace vox
