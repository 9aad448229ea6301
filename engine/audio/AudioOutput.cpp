// SDL output through the queue.
#include "engine/audio/AudioOutput.h"

#include <SDL.h>

#include <algorithm>

namespace vox {

// Feeds interleaved stereo floats to an SDL queued device and measures how much is still waiting
// there; with no device open, nothing counts as waiting and queued samples are dropped.
AudioOutput::~AudioOutput() {
    close();
}

Status AudioOutput::open(int rate) {
    close();
    Result<uint32_t> device = sdl_.openQueuedDevice("", false, 2, rate, kBlock);
    if (!device) return device.status();
    device_ = *device;
    return {};
}

void AudioOutput::close() { sdl_.closeDevice(device_); }

int AudioOutput::queuedFrames() const {
    // A stereo float frame takes 8 bytes, so 4096 bytes in the queue are 512 frames.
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
