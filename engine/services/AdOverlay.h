// The full-screen house advert the local ad service shows: which placement, a countdown, and when
// the close button may appear. It is plain state, ticked by the service and drawn by whoever
// draws the canvas, so its behaviour is tested without a window.
#pragma once

#include <optional>
#include <string>

#include "engine/services/AdTypes.h"

namespace vox {

class AdOverlay {
  public:
    // The close button appears this long after the advert starts (sooner if it is shorter).
    static constexpr double kCloseAfter = 2.0;

    void open(std::string placement, AdKind kind, bool testMode, double length);
    bool visible() const { return visible_; }
    const std::string& placement() const { return placement_; }
    AdKind kind() const { return kind_; }
    bool testMode() const { return testMode_; }
    double length() const { return length_; }
    double elapsed() const { return elapsed_; }
    // Whole seconds left on the countdown, as the player sees them (5, 4, … 1).
    int secondsLeft() const;
    bool canClose() const;

    // Advances the countdown; when it runs out the advert ends as completed.
    void tick(double seconds);
    // The player's close button: ignored until it can close. An advert closed before its end
    // counts as skipped.
    void close();
    // How the advert ended, once, after it has closed.
    std::optional<AdCompletion> takeEnding();

    // What the player reads on it.
    std::string label() const;  // "ТЕСТ" in test mode, else empty
    // The countdown line, in seconds: "Награда через 5 с" on a rewarded advert, "Реклама · 5 с"
    // on an interstitial.
    std::string countdownText() const;
    // Under the close button once it is there: what closing now costs ("" when nothing).
    std::string closeHint() const;

  private:
    void finish(AdCompletion how);
    bool visible_ = false;
    std::string placement_;
    AdKind kind_ = AdKind::Interstitial;
    bool testMode_ = false;
    double length_ = 0;
    double elapsed_ = 0;
    std::optional<AdCompletion> ending_;
};

}  // namespace vox
