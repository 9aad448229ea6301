// The interstitial placement. The modes ask for an advert at the end of every run with their own
// interval; one request counter, shared by all of them for the whole run of the app, decides:
// an advert shows when the running total is a multiple of the caller's interval.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/services/AdLoadListener.h"
#include "engine/services/AdShowListener.h"

namespace vox {
class Engine;
}

namespace game {

class InterstitialAd : public vox::Behaviour,
                       public vox::AdLoadListener,
                       public vox::AdShowListener {
  public:
    // The wrapper created last; the modes call ShowAd on it.
    inline static vox::Ref<InterstitialAd> S;
    // Interstitial requests since the app started (never stored, never reset).
    static int32_t& countPress(vox::Engine& engine);

    explicit InterstitialAd(vox::Engine& engine);
    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override;

    void LoadAd();
    // Counts the request and shows an advert when the count is a multiple of `showEvery`.
    void ShowAd(int showEvery);

    void onAdLoadFailed(const std::string& placement, vox::AdError error,
                        const std::string& message) override;
    void onAdShowFailed(const std::string& placement, vox::AdError error,
                        const std::string& message) override;
    void onAdShowCompleted(const std::string& placement, vox::AdCompletion completion) override;

    const std::string& adUnitId() const { return _adUnitId; }

  private:
    std::string _androidAdUnitId;
    std::string _iOSAdUnitId;
    std::string _adUnitId;  // the one in use, chosen on creation
};

}  // namespace game
