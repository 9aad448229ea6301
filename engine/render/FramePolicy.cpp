// Holding frames back for bursts of new work.
#include "engine/render/FramePolicy.h"

namespace vox {

namespace {

constexpr int kMaxHeldFrames = 30;          // half a second: then the frame is shown as it is
constexpr int kHoldAgainAfter = 20;         // frames shown before another frame may be held
constexpr int64_t kHoldForPixels = 250000;  // an eighth of the screen waiting for pictures

}  // namespace

void FramePolicy::beginFrame() {
    // Held frames are for bursts (a new scene): half a second at most, and not again before a
    // third of a second was shown, so a scene that keeps wanting more than a frame's worth is
    // drawn as it is most of the time.
    mayHold_ = heldFrames_ > 0 ? heldFrames_ < kMaxHeldFrames : framesSinceHold_ >= kHoldAgainAfter;
}

bool FramePolicy::wouldHold(bool textRefused, int64_t pendingPixels) const {
    return mayHold_ && (textRefused || pendingPixels > kHoldForPixels);
}

bool FramePolicy::hold(bool textRefused, int64_t pendingPixels) {
    if (wouldHold(textRefused, pendingPixels)) {
        ++heldFrames_;
        return true;
    }
    if (heldFrames_ > 0) framesSinceHold_ = 0;
    ++framesSinceHold_;
    heldFrames_ = 0;
    return false;
}

}  // namespace vox
