// The house advert service.
#include "engine/services/LocalAdService.h"

#include <algorithm>
#include <utility>

namespace vox {

// Plays adverts without a network by acting out start-up, loads and shows on a timed queue.
// initialize() moves the state to Ready, load() enters a placement in `loaded_`, and show() uses
// that entry up and opens the overlay. tick() drives both the queue and the countdown, and
// collectEnding() turns a finished advert into the listener's last call. Listeners are answered
// from posted callbacks, never directly, and `outcome_` can force a chosen ending or failure.
LocalAdService::LocalAdService(AdConfig config) : config_(std::move(config)) {
    overlay_.setTexts(config_.texts);
    next_.setTexts(config_.texts);
}

void LocalAdService::initialize(const std::string& gameId, bool testMode,
                                AdInitListener* listener) {
    ListenerLink<AdInitListener> link(listener);
    auto succeed = [link] {
        if (AdInitListener* l = link.get()) l->onAdsInitialized();
    };
    // A repeated call while starting or ready just gets its answer at the right time; its game id
    // and test mode are ignored. After a failure the start-up can be tried again.
    switch (state_) {
        case State::Ready:
            queue_.post(0, succeed);
            return;
        case State::Starting:
            queue_.post(readyAt_ - queue_.now(), succeed);
            return;
        case State::NotStarted:
        case State::Failed:
            break;
    }
    if (gameId.empty()) {
        state_ = State::Failed;
        queue_.post(0, [link] {
            if (AdInitListener* l = link.get())
                l->onAdsInitFailed(AdError::InvalidArgument, "the game id is empty");
        });
        return;
    }
    state_ = State::Starting;
    testMode_ = testMode;
    readyAt_ = queue_.now() + kStartSeconds;
    queue_.post(kStartSeconds, [this, succeed] {
        state_ = State::Ready;
        succeed();
    });
}

void LocalAdService::load(const std::string& placement, AdLoadListener* listener) {
    // A service that never answers: the listener hears nothing, as with a lost network.
    if (outcome_ == Outcome::NeverLoads) return;
    ListenerLink<AdLoadListener> link(listener);
    // A load asked for during start-up waits for the rest of it too: with 0.2 s to go and a 0.5 s
    // load, the answer is due after 0.7 s.
    double startWait = state_ == State::Starting ? std::max(0.0, readyAt_ - queue_.now()) : 0.0;
    queue_.post(startWait + loadSeconds_, [this, placement, link] {
        AdError error{};
        std::string message;
        // Judged when the answer is due, not when load() was called, so a load made before
        // initialize() succeeds if the service is ready by then.
        if (state_ != State::Ready) {
            error = AdError::NotInitialized, message = "the ad service has not been started";
        } else if (placement.empty()) {
            error = AdError::InvalidArgument, message = "the placement id is empty";
        } else if (!config_.placement(placement)) {
            error = AdError::UnknownPlacement, message = "no placement named " + placement;
        } else {
            // Entered before the listener is told, and kept even if the listener is gone.
            loaded_.insert(placement);
            if (AdLoadListener* l = link.get()) l->onAdLoaded(placement);
            return;
        }
        if (AdLoadListener* l = link.get()) l->onAdLoadFailed(placement, error, message);
    });
}

// The checks run in a fixed order and the first that fails is the one reported. Those before the
// erase leave a loaded advert in place for another try, while a forced FailsToShow has already
// used it up.
void LocalAdService::show(const std::string& placement, AdShowListener* listener) {
    ListenerLink<AdShowListener> link(listener);
    const AdPlacement* known = config_.placement(placement);
    if (state_ != State::Ready)
        return failShow(placement, link, AdError::NotInitialized,
                        "the ad service has not been started");
    if (!known)
        return failShow(placement, link, AdError::UnknownPlacement,
                        "no placement named " + placement);
    if (overlay_.visible())
        return failShow(placement, link, AdError::AlreadyShowing, "another advert is on screen");
    if (!isLoaded(placement))
        return failShow(placement, link, AdError::NotReady, "no advert is loaded for " + placement);
    // Playing an advert uses it up; the next show needs a new load.
    loaded_.erase(placement);
    if (outcome_ == Outcome::FailsToShow)
        return failShow(placement, link, AdError::Internal, "the advert could not be played");
    overlay_.open(placement, known->kind, testMode_, adSeconds_);
    // Kept for the clicks and the ending, which come long after this call returns.
    showing_ = link;
    ++shown_;
    queue_.post(0, [link, placement] {
        if (AdShowListener* l = link.get()) l->onAdShowStarted(placement);
    });
}

// Gives a view of the advert of this kind that could be shown, or nullptr when none is loaded. It
// uses its own overlay, so neither the load nor an advert on screen is touched. Every call opens
// that overlay afresh at zero elapsed time, and the pointer leads to the same member each time.
const AdOverlay* LocalAdService::next(AdKind kind) {
    bool loaded = std::any_of(loaded_.begin(), loaded_.end(), [&](const std::string& name) {
        const AdPlacement* p = config_.placement(name);
        return p && p->kind == kind;
    });
    if (!loaded) return nullptr;
    next_.open("", kind, testMode_, adSeconds_);
    return &next_;
}

void LocalAdService::failShow(const std::string& placement,
                              const ListenerLink<AdShowListener>& link, AdError error,
                              const std::string& message) {
    queue_.post(0, [link, placement, error, message] {
        if (AdShowListener* l = link.get()) l->onAdShowFailed(placement, error, message);
    });
}

void LocalAdService::closeOverlay() {
    overlay_.close();
    // If it was too early to close, there is no ending and this does nothing.
    collectEnding();
}

void LocalAdService::clickOverlay() {
    if (!overlay_.visible()) return;
    // Copied, not taken: the advert stays open and its ending still needs the link.
    ListenerLink<AdShowListener> link = showing_;
    std::string placement = overlay_.placement();
    queue_.post(0, [link, placement] {
        if (AdShowListener* l = link.get()) l->onAdClicked(placement);
    });
}

void LocalAdService::tick(double realSeconds) {
    // The queue goes first, so an ending found below is posted after this advance and heard in a
    // later one.
    queue_.advance(realSeconds);
    if (!overlay_.visible()) return;
    overlay_.tick(realSeconds);
    // Forces an early close: a 5 s advert ends as skipped on the first tick that reaches 2 s. One
    // of 1.5 s has already completed in the tick above, so it still counts as completed.
    if (outcome_ == Outcome::Skipped && overlay_.canClose()) overlay_.close();
    collectEnding();
}

void LocalAdService::collectEnding() {
    std::optional<AdCompletion> ending = overlay_.takeEnding();
    if (!ending) return;
    // Emptied here so that the finished advert's listener is not held on to. The placement is
    // copied because the next open() overwrites it.
    ListenerLink<AdShowListener> link = std::exchange(showing_, {});
    std::string placement = overlay_.placement();
    AdCompletion how = *ending;
    queue_.post(0, [link, placement, how] {
        if (AdShowListener* l = link.get()) l->onAdShowCompleted(placement, how);
    });
}

// Names must match exactly, case included; anything else gives nullopt, not a default outcome.
std::optional<LocalAdService::Outcome> LocalAdService::outcomeByName(const std::string& name) {
    if (name == "completed") return Outcome::Completed;
    if (name == "skipped") return Outcome::Skipped;
    if (name == "fails-to-show") return Outcome::FailsToShow;
    if (name == "never-loads") return Outcome::NeverLoads;
    return std::nullopt;
}

}  // namespace vox
