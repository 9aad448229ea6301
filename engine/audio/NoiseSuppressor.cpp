// The noise suppressor over WebRTC's audio processing module.
#include "engine/audio/NoiseSuppressor.h"

#include <webrtc/modules/audio_processing/include/audio_processing.h>

#include <algorithm>

#include "engine/core/Log.h"

namespace vox {

struct NoiseSuppressor::Library {
    std::unique_ptr<webrtc::AudioProcessing> apm;
};

NoiseSuppressor::NoiseSuppressor(int rate)
    : lib_(std::make_unique<Library>()), rate_(std::max(rate, 100)), block_(rate_ / 100) {
    pending_.reserve(size_t(block_));
    reset();
}

NoiseSuppressor::~NoiseSuppressor() = default;

void NoiseSuppressor::reset() {
    pending_.clear();
    lib_->apm.reset(webrtc::AudioProcessing::Create());
    webrtc::AudioProcessing* apm = lib_->apm.get();
    // Moderate suppression: the stronger levels also wear down the start of a held hum, which
    // the level sees as a late walk.
    ok_ = apm && apm->high_pass_filter()->Enable(true) == webrtc::AudioProcessing::kNoError &&
          apm->noise_suppression()->set_level(webrtc::NoiseSuppression::kModerate) ==
              webrtc::AudioProcessing::kNoError &&
          apm->noise_suppression()->Enable(true) == webrtc::AudioProcessing::kNoError;
    if (!ok_) log::warning("noise suppression is not available; the voice is measured as it is");
}

void NoiseSuppressor::process(std::span<const float> in, std::vector<float>& out) {
    const webrtc::StreamConfig config(rate_, 1);
    size_t at = 0;
    while (at < in.size()) {
        const size_t take = std::min(in.size() - at, size_t(block_) - pending_.size());
        pending_.insert(pending_.end(), in.begin() + long(at), in.begin() + long(at + take));
        at += take;
        if (int(pending_.size()) < block_) break;
        float* channel[1] = {pending_.data()};
        // A block the library refuses is passed on as it came: the level must keep flowing.
        if (ok_) lib_->apm->ProcessStream(channel, config, config, channel);
        out.insert(out.end(), pending_.begin(), pending_.end());
        pending_.clear();
    }
}

}  // namespace vox
