// The full-screen house advert the local ad service shows: which placement, a countdown, and when
// the close button may appear. It is plain state, ticked by the service and drawn by whoever
// draws the canvas, so its behaviour is tested without a window. Its words are the game's, from
// the "ads" settings ("texts"); the engine has none of its own.
#pragma once

#include <optional>
#include <string>
#include <utility>

#include "engine/services/AdTypes.h"

namespace vox {

// What the house advert says. The countdowns hold "{seconds}" where the seconds left go.
struct AdTexts {
    std::string title;                  // the game's name, large
    std::string tagline;                // what the game is about, under it
    std::string play;                   // on the play button
    std::string close;                  // under the close button
    std::string testBadge;              // the badge in test mode
    std::string rewardedCountdown;      // "Награда через {seconds} с"
    std::string interstitialCountdown;  // "Реклама · {seconds} с"
    std::string rewardedCloseHint;      // what closing a rewarded advert early costs
};

class AdOverlay {
  public:
    // The close button appears this long after the advert starts (sooner if it is shorter).
    static constexpr double kCloseAfter = 2.0;

    void setTexts(AdTexts texts) { texts_ = std::move(texts); }
    const AdTexts& texts() const { return texts_; }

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
    std::string label() const;  // the test badge in test mode, else empty
    // The countdown line, in seconds, by the advert's kind ("Реклама · 5 с").
    std::string countdownText() const;
    // Under the close button once it is there: what closing now costs ("" when nothing).
    std::string closeHint() const;

  private:
    void finish(AdCompletion how);
    AdTexts texts_;
    bool visible_ = false;
    std::string placement_;
    AdKind kind_ = AdKind::Interstitial;
    bool testMode_ = false;
    double length_ = 0;
    double elapsed_ = 0;
    std::optional<AdCompletion> ending_;
};

}  // namespace vox
