// SDL output through the queue.
#include "engine/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>

namespace vox {

AudioOutput::~AudioOutput() {
    close();
}

bool AudioOutput::open(int rate, std::string& why) {
    close();
    if (!sdl_.acquire(why)) return false;
    SDL_AudioSpec want{}, have{};
    want.freq = rate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlock;
    want.callback = nullptr;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        why = SDL_GetError();
        sdl_.release();
        return false;
    }
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioOutput::close() {
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    device_ = 0;
    sdl_.release();
}

int AudioOutput::queuedFrames() const {
    return device_ ? int(SDL_GetQueuedAudioSize(device_) / (2 * sizeof(float))) : 0;
}

int AudioOutput::framesWanted(int ahead) const {
    return std::max(0, ahead - queuedFrames());
}

void AudioOutput::queue(std::span<const float> interleaved) {
    if (device_ && !interleaved.empty())
        SDL_QueueAudio(device_, interleaved.data(), Uint32(interleaved.size_bytes()));
}

}  // namespace vox
