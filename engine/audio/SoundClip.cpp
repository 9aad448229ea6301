// Clip storage.
#include "engine/audio/SoundClip.h"

#include <algorithm>
#include <cstdlib>

namespace vox {

SoundClip::SoundClip(std::string name, int rate, int channels, std::vector<float> samples)
    : name_(std::move(name)),
      rate_(std::max(1, rate)),
      channels_(std::clamp(channels, 1, 2)),
      samples_(std::move(samples)) {
    frames_ = int(samples_.size() / size_t(channels_));
    samples_.resize(size_t(frames_) * size_t(channels_));
    // An empty clip still has one silent frame, so nobody reads outside the buffer.
    if (frames_ == 0) {
        frames_ = 1;
        samples_.assign(size_t(channels_), 0.0f);
    }
    data_ = samples_.data();
}

void SoundClip::FreeBlock::operator()(float* p) const {
    std::free(p);
}

std::shared_ptr<SoundClip> SoundClip::makeLive(std::string name, int rate, int frames) {
    frames = std::max(1, frames);
    auto clip = std::make_shared<SoundClip>(std::move(name), rate, 1, std::vector<float>{});
    // calloc hands a large block over as untouched zero pages; silence until recorded over.
    if (auto* block = static_cast<float*>(std::calloc(size_t(frames), sizeof(float)))) {
        clip->block_.reset(block);
        clip->data_ = block;
        clip->samples_.clear();
    } else {
        clip->samples_.assign(size_t(frames), 0.0f);
        clip->data_ = clip->samples_.data();
    }
    clip->frames_ = frames;
    clip->live_ = std::make_unique<Live>();
    return clip;
}

}  // namespace vox
