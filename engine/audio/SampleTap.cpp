// The ring behind every source's tap.
#include "engine/audio/SampleTap.h"

#include <algorithm>
#include <cstring>

namespace vox {

namespace {
// Keeps the newest samples of two channels in rings that share one write head. write() and
// writeSilence() copy in up to two pieces, to the ring's end and then from its start, and latest()
// reads back the same way. silentRun_ lets silence skip the clearing when the ring is already
// zero.
constexpr int kMask = SampleTap::kCapacity - 1;
static_assert((SampleTap::kCapacity & kMask) == 0, "the ring wraps with a mask");
}  // namespace

SampleTap::SampleTap() {
    // The zeros must match silentRun_, which starts at the full capacity: writeSilence() trusts it
    // and clears nothing.
    for (auto& r : ring_) r.assign(kCapacity, 0.0f);
}

void SampleTap::write(const float* left, const float* right, int n) {
    if (n <= 0) return;
    written_ += uint64_t(n);
    if (n > kCapacity) {  // only the newest part can stay
        left += n - kCapacity;
        if (right) right += n - kCapacity;
        n = kCapacity;
    }
    const float* src[kChannels] = {left, right ? right : left};
    // With the head at 16000 and n = 1000, 384 samples go to the end and 616 to the start, and the
    // head becomes 616.
    int first = std::min(n, kCapacity - head_);
    for (int c = 0; c < kChannels; ++c) {
        std::memcpy(ring_[c].data() + head_, src[c], sizeof(float) * size_t(first));
        std::memcpy(ring_[c].data(), src[c] + first, sizeof(float) * size_t(n - first));
    }
    head_ = (head_ + n) & kMask;
    // Counts as sound even if the samples are zeros.
    silentRun_ = 0;
}

void SampleTap::writeSilence(int n) {
    if (n <= 0) return;
    written_ += uint64_t(n);
    // A stopped source writes silence every frame; once the whole ring is silent there is
    // nothing left to change, only the head to move.
    if (silentRun_ < kCapacity) {
        int m = std::min(n, kCapacity);
        int first = std::min(m, kCapacity - head_);
        for (auto& r : ring_) {
            std::memset(r.data() + head_, 0, sizeof(float) * size_t(first));
            std::memset(r.data(), 0, sizeof(float) * size_t(m - first));
        }
        silentRun_ = std::min(kCapacity, silentRun_ + n);
    }
    head_ = int((uint64_t(head_) + uint64_t(n)) & uint64_t(kMask));
}

void SampleTap::latest(std::span<float> out, int channel) const {
    const std::vector<float>& r = ring_[std::clamp(channel, 0, kChannels - 1)];
    int n = int(out.size());
    int have = std::min(n, kCapacity);
    int pad = n - have;
    if (pad > 0) std::fill(out.begin(), out.begin() + pad, 0.0f);
    // The mask also wraps a negative start: head 100 and 256 samples give -156, which becomes
    // 16228, so 156 are read there and 100 from index 0.
    int start = (head_ - have) & kMask;
    int first = std::min(have, kCapacity - start);
    std::memcpy(out.data() + pad, r.data() + start, sizeof(float) * size_t(first));
    std::memcpy(out.data() + pad + first, r.data(), sizeof(float) * size_t(have - first));
}

void SampleTap::clear() {
    for (auto& r : ring_) std::fill(r.begin(), r.end(), 0.0f);
    head_ = 0;
    written_ = 0;
    silentRun_ = kCapacity;
}

}  // namespace vox
