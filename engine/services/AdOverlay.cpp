// The house advert's countdown and close button.
#include "engine/services/AdOverlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/services/SettingsTexts.h"

namespace vox {

// Runs one advert at a time through a small state machine. open() resets everything, dropping an
// ending nobody took, then tick() counts up and either tick() or close() reaches finish(), which
// hides the advert and stores how it ended. takeEnding() hands that result over once, while the
// placement and kind stay readable until the next open().
void AdOverlay::open(std::string placement, AdKind kind, bool testMode, double length) {
    visible_ = true;
    placement_ = std::move(placement);
    kind_ = kind;
    testMode_ = testMode;
    length_ = std::max(0.0, length);
    elapsed_ = 0;
    ending_.reset();
}

int AdOverlay::secondsLeft() const {
    if (!visible_) return 0;
    // The 1e-9 absorbs rounding noise: 4.8 s left shows 5, but 4.0000000001 shows 4.
    return int(std::ceil(std::max(0.0, length_ - elapsed_) - 1e-9));
}

bool AdOverlay::canClose() const {
    // A 5 s advert can close from 2 s on; one shorter than kCloseAfter has its own length as the
    // limit.
    return visible_ && elapsed_ + 1e-9 >= std::min(kCloseAfter, length_);
}

void AdOverlay::tick(double seconds) {
    if (!visible_) return;
    // Negative steps count as zero, so the countdown cannot run backwards.
    elapsed_ += std::max(0.0, seconds);
    if (elapsed_ + 1e-9 >= length_) finish(AdCompletion::Completed);
}

void AdOverlay::close() {
    if (!canClose()) return;
    finish(elapsed_ + 1e-9 >= length_ ? AdCompletion::Completed : AdCompletion::Skipped);
}

std::optional<AdCompletion> AdOverlay::takeEnding() {
    return std::exchange(ending_, std::nullopt);
}

std::string AdOverlay::label() const {
    return testMode_ ? texts_.testBadge : "";
}

std::string AdOverlay::countdownText() const {
    std::string text =
        kind_ == AdKind::Rewarded ? texts_.rewardedCountdown : texts_.interstitialCountdown;
    // Never "0": the advert ends as the last second runs out.
    return fillIn(std::move(text), "{seconds}", std::to_string(std::max(1, secondsLeft())));
}

std::string AdOverlay::closeHint() const {
    return canClose() && kind_ == AdKind::Rewarded ? texts_.rewardedCloseHint : "";
}

void AdOverlay::finish(AdCompletion how) {
    visible_ = false;
    ending_ = how;
}

}  // namespace vox
