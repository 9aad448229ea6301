// The clocked microphone: whole blocks, handed over once the clock has passed their last sample.
#include "engine/testing/ClockedMicrophone.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vox::testing {

ClockedMicrophone::ClockedMicrophone(std::string name, Clock clock, int block, double phase)
    : MicrophoneDevice(std::move(name)),
      clock_(std::move(clock)),
      block_(std::max(block, 1)),
      phase_(std::clamp(phase, 0.0, 1.0)) {}

Status ClockedMicrophone::open(int rate) {
    rate_ = rate;
    // The stream began part of a block ago: its first block is handed over before a whole
    // block's time has passed.
    streamStart_ = clock_() - phase_ * double(block_) / double(rate_);
    delivered_ = 0;
    open_ = true;
    return {};
}

int64_t ClockedMicrophone::capturedBy(double t) const {
    double n = std::floor((t - streamStart_) * double(rate_));
    return n < 0 ? 0 : int64_t(n);
}

double ClockedMicrophone::sampleTime(int64_t i) const {
    return streamStart_ + double(i) / double(rate_);
}

void ClockedMicrophone::startSound(int64_t at) {
    soundStart_ = std::max(at, delivered_);
    soundEnd_ = std::numeric_limits<int64_t>::max();
}

void ClockedMicrophone::stopSound(int64_t at) {
    soundEnd_ = std::max(at, delivered_);
}

float ClockedMicrophone::sampleAt(int64_t i) const {
    if (sound_.empty() || soundStart_ < 0 || i < soundStart_ || i >= soundEnd_) return 0.0f;
    return sound_[size_t((i - soundStart_) % int64_t(sound_.size()))];
}

bool ClockedMicrophone::pull(double, std::vector<float>& out) {
    if (!open_) return false;
    const int64_t captured = capturedBy(clock_());
    const int64_t ready = captured - captured % block_;  // only whole blocks leave the device
    for (int64_t i = delivered_; i < ready; ++i) out.push_back(sampleAt(i));
    delivered_ = std::max(delivered_, ready);
    return true;
}

}  // namespace vox::testing
