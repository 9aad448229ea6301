// The synthetic microphone.
#include "engine/audio/SyntheticMicrophone.h"

#include <cmath>

namespace vox {

// Produces microphone samples without hardware: a setter picks the signal, open() restarts the
// sample count at zero, and pull() appends whatever has come due. Computed signals are paced by
// the seconds passed in and evaluated by index since opening, while fed samples are handed over as
// queued.
SyntheticMicrophone::SyntheticMicrophone(std::string name) : MicrophoneDevice(std::move(name)) {}

void SyntheticMicrophone::silence() {
    signal_ = Signal::Silence;
}

void SyntheticMicrophone::constant(float value) {
    signal_ = Signal::Constant;
    amplitude_ = value;
}

void SyntheticMicrophone::sine(float amplitude, float hz) {
    signal_ = Signal::Sine;
    amplitude_ = amplitude;
    hz_ = hz;
}

void SyntheticMicrophone::noise(float amplitude, uint32_t seed) {
    signal_ = Signal::Noise;
    amplitude_ = amplitude;
    // Xorshift never leaves a zero state, so seed 0 becomes 1.
    noise_ = seed ? seed : 1;
}

void SyntheticMicrophone::step(int64_t atSample, float amplitude, float hz) {
    signal_ = Signal::Step;
    stepAt_ = atSample;
    amplitude_ = amplitude;
    hz_ = hz;
}

void SyntheticMicrophone::feed(std::span<const float> samples) {
    signal_ = Signal::Fed;
    // Queues behind samples not yet pulled; the next pull() takes them all, whatever time it
    // covers.
    fed_.insert(fed_.end(), samples.begin(), samples.end());
}

Status SyntheticMicrophone::open(int rate) {
    ++opens_;
    if (failOpen_) return Status::failed("the device refused to open");
    rate_ = rate;
    owed_ = 0;
    delivered_ = 0;
    unplugged_ = false;
    open_ = true;
    return {};
}

float SyntheticMicrophone::sampleAt(int64_t i) {
    constexpr double kTwoPi = 6.283185307179586;
    switch (signal_) {
        case Signal::Silence:
        case Signal::Fed:
            return 0.0f;
        case Signal::Constant:
            return amplitude_;
        case Signal::Sine:
            return amplitude_ * float(std::sin(kTwoPi * hz_ * double(i) / rate_));
        case Signal::Step:
            // Phase counts from the step, so the sine starts at zero there.
            return i < stepAt_
                       ? 0.0f
                       : amplitude_ * float(std::sin(kTwoPi * hz_ * double(i - stepAt_) / rate_));
        case Signal::Noise:
            // Each call advances the state, so samples must be asked for once and in order;
            // reopening continues the sequence.
            noise_ ^= noise_ << 13;
            noise_ ^= noise_ >> 17;
            noise_ ^= noise_ << 5;
            return amplitude_ * (float(noise_) * (2.0f / 4294967295.0f) - 1.0f);
    }
    return 0.0f;
}

bool SyntheticMicrophone::pull(double seconds, std::vector<float>& out) {
    if (!open_ || unplugged_) return false;
    if (signal_ == Signal::Fed) {
        out.insert(out.end(), fed_.begin(), fed_.end());
        delivered_ += int64_t(fed_.size());
        fed_.clear();
        return true;
    }
    owed_ += seconds * rate_;
    int64_t n = int64_t(owed_);
    // With blocks of 256 and 700.5 samples owed, 512 go out and 188.5 stay owed, so no time is
    // lost between pulls.
    if (block_ > 0) n -= n % block_;  // only whole blocks have been "captured" yet
    owed_ -= double(n);
    for (int64_t k = 0; k < n; ++k) out.push_back(sampleAt(delivered_ + k));
    delivered_ += n;
    return true;
}

void SyntheticMicrophone::close() {
    open_ = false;
}

}  // namespace vox
