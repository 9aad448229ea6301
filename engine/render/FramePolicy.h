// When a frame is held back: the window keeps showing the last whole frame while a burst of new
// work (a new scene's labels, pictures still being painted in the background) is made, for half
// a second at most, and not again before a third of a second was shown.
#pragma once

#include <cstdint>

namespace vox {

class FramePolicy {
  public:
    // A frame starts: works out whether it may be held back.
    void beginFrame();
    bool mayHold() const { return mayHold_; }
    // The frame is done: true when it is to be held back, because some text was refused or
    // `pendingPixels` of its draws wait for pictures being painted.
    bool hold(bool textRefused, int64_t pendingPixels);
    // Whether a frame waiting for that much would be held back (what it draws is not shown).
    bool wouldHold(bool textRefused, int64_t pendingPixels) const;
    // Whether the last frame was held back.
    bool heldBack() const { return heldFrames_ > 0; }

  private:
    bool mayHold_ = false;
    int heldFrames_ = 0;
    int framesSinceHold_ = 1 << 20;
};

}  // namespace vox
