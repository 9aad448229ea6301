// The ad service that ships with the game: it serves its own house advert for the placements the
// project knows, shows it as a full-screen overlay with a countdown (a test badge in test mode), and
// answers like a real service would, a little later and on the main thread. The harness picks
// how adverts end and how long they run. The advert's words are the settings' (AdConfig::texts).
#pragma once

#include <optional>
#include <set>
#include <string>

#include "engine/services/AdConfig.h"
#include "engine/services/AdOverlay.h"
#include "engine/services/AdService.h"
#include "engine/services/ListenerLink.h"
#include "engine/services/ServiceQueue.h"

namespace vox {

class LocalAdService : public AdService {
  public:
    // How the next adverts end, for tests and scripted runs.
    enum class Outcome {
        Completed,    // runs its length unless the player closes it (the normal case)
        Skipped,      // closed as soon as the close button shows
        FailsToShow,  // loads fine, then will not play
        NeverLoads,   // loads are never answered
    };
    static constexpr double kStartSeconds = 0.25;
    static constexpr double kLoadSeconds = 0.5;
    static constexpr double kAdSeconds = 5.0;

    explicit LocalAdService(AdConfig config);

    void initialize(const std::string& gameId, bool testMode, AdInitListener* listener) override;
    void load(const std::string& placement, AdLoadListener* listener) override;
    void show(const std::string& placement, AdShowListener* listener) override;
    bool initialized() const override { return state_ == State::Ready; }

    void setOutcome(Outcome o) { outcome_ = o; }
    Outcome outcome() const { return outcome_; }
    void setAdSeconds(double s) { adSeconds_ = s; }
    double adSeconds() const { return adSeconds_; }
    void setLoadSeconds(double s) { loadSeconds_ = s; }
    const AdConfig& config() const { return config_; }
    bool isLoaded(const std::string& placement) const override { return loaded_.count(placement) > 0; }
    const AdOverlay& overlay() const { return overlay_; }
    // The advert's first frame, were one of `kind` put on screen now (its pictures are made
    // ahead with it), when one of that kind is loaded; null otherwise.
    const AdOverlay* next(AdKind kind);
    // Shows asked for and actually put on screen since the service started.
    int shownCount() const { return shown_; }

    // The player's hands on the overlay: the close button and a press on the advert itself.
    void closeOverlay();
    void clickOverlay();

    // Driven by the services module every frame: real time passes, then answers are delivered.
    void tick(double realSeconds);
    void deliver() { queue_.deliver(); }

    static std::optional<Outcome> outcomeByName(const std::string& name);

  private:
    enum class State { NotStarted, Starting, Ready, Failed };
    void failShow(const std::string& placement, const ListenerLink<AdShowListener>& link,
                  AdError error, const std::string& message);
    void collectEnding();

    AdConfig config_;
    ServiceQueue queue_;
    State state_ = State::NotStarted;
    double readyAt_ = 0;
    bool testMode_ = true;
    Outcome outcome_ = Outcome::Completed;
    double adSeconds_ = kAdSeconds;
    double loadSeconds_ = kLoadSeconds;
    std::set<std::string> loaded_;
    AdOverlay next_;
    AdOverlay overlay_;
    ListenerLink<AdShowListener> showing_;
    int shown_ = 0;
};

}  // namespace vox
