// What the three rewarded placements share: the same placement ids, loading, showing with no
// condition, and logging the service's failures. Each wrapper only hears the adverts it started
// itself; a view pays only when it was watched to the end, and every view that ends or fails to
// play loads the next advert.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdLoadListener.h"
#include "engine/services/AdShowListener.h"

namespace vox {
class Engine;
}

namespace game {

class RewardedAdBase : public vox::Behaviour,
                       public vox::AdLoadListener,
                       public vox::AdShowListener {
  public:
    explicit RewardedAdBase(vox::Engine& engine);
    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;

    void LoadAd();
    void ShowAd();

    void onAdLoaded(const std::string& placement) override;
    void onAdLoadFailed(const std::string& placement, vox::AdError error,
                        const std::string& message) override;
    void onAdShowFailed(const std::string& placement, vox::AdError error,
                        const std::string& message) override;
    void onAdShowCompleted(const std::string& placement, vox::AdCompletion completion) override;

    const std::string& adUnitId() const { return _adUnitId; }
    // Views still to watch to the end before the next reward, the paying one included.
    virtual int viewsToReward() const { return 1; }
    // Shows of this wrapper's that failed to play (the advert was there but would not run).
    int failedShows() const { return failedShows_; }

  protected:
    // Takes the wrapper's own static instance.
    virtual void takeInstance() = 0;
    // Pays for one view watched to the end.
    virtual void reward() = 0;

  private:
    std::string _androidAdUnitId;
    std::string _iOSAdUnitId;
    std::string _adUnitId;  // the one in use, chosen on creation
    int failedShows_ = 0;
};

}  // namespace game
