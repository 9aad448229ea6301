// Preloading every placement, interstitial first.
#include "game/services/LoadAdScript.h"

#include "engine/core/Log.h"
#include "game/services/InterstitialAd.h"
#include "game/services/RewardedAds.h"
#include "game/services/RewardedAds1.h"
#include "game/services/RewardedAds3.h"

namespace game {

namespace {
// Asks each ad wrapper, through its static reference, to load its advert. A missing wrapper only
// logs a warning, so the remaining ones still get their request.
template <class T>
void loadOn(const vox::Ref<T>& wrapper, const char* name) {
    if (T* w = wrapper.get())
        w->LoadAd();
    else
        vox::log::warning(std::string("LoadAdScript: no ") + name + " in the scene to load");
}
}  // namespace

void LoadAdScript::onStart() {
    // Done at start because InterstitialAd fills `S` and picks its id in `onCreate`; an earlier
    // call could find no wrapper.
    loadOn(InterstitialAd::S, "InterstitialAd");
    loadOn(RewardedAds::S, "RewardedAds");
    loadOn(RewardedAds1::S1, "RewardedAds1");
    loadOn(RewardedAds3::S3, "RewardedAds3");
}

}  // namespace game
