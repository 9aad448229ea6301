// Loading, showing and hearing back from a rewarded placement.
#include "game/services/RewardedAdBase.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "game/services/AdUnitIds.h"

namespace game {

RewardedAdBase::RewardedAdBase(vox::Engine& engine)
    : _androidAdUnitId(
          AdUnitIds::androidDefault(engine, vox::AdKind::Rewarded, "Rewarded_Android")),
      _iOSAdUnitId(AdUnitIds::iOSDefault(engine, vox::AdKind::Rewarded, "Rewarded_iOS")) {}

void RewardedAdBase::visitFields(vox::FieldVisitor& v) {
    v.field("_androidAdUnitId", _androidAdUnitId);
    v.field("_iOSAdUnitId", _iOSAdUnitId);
}

void RewardedAdBase::onCreate() {
    _adUnitId = AdUnitIds::choose(engine().module<vox::PlatformServices>(), _androidAdUnitId, _iOSAdUnitId);
    takeInstance();
}

void RewardedAdBase::LoadAd() {
    vox::log::info("Loading Ad: " + _adUnitId);
    if (vox::PlatformServices* s = engine().module<vox::PlatformServices>()) s->ads().load(_adUnitId, this);
}

void RewardedAdBase::ShowAd() {
    if (vox::PlatformServices* s = engine().module<vox::PlatformServices>()) s->ads().show(_adUnitId, this);
}

void RewardedAdBase::onAdLoaded(const std::string& placement) {
    vox::log::info("Ad Loaded: " + placement);
}

void RewardedAdBase::onAdLoadFailed(const std::string& placement, vox::AdError error,
                                    const std::string& message) {
    vox::log::warning("Error loading Ad Unit " + placement + ": " + vox::adErrorName(error) +
                      " - " + message);
}

void RewardedAdBase::onAdShowFailed(const std::string& placement, vox::AdError error,
                                    const std::string& message) {
    vox::log::warning("Error showing Ad Unit " + placement + ": " + vox::adErrorName(error) +
                      " - " + message);
    if (placement != _adUnitId) return;
    // An advert that would not play is used up: the next one loads, so the buttons come back.
    // Nothing was loaded to show, or another advert is up: there is nothing to load again.
    if (error == vox::AdError::NotReady || error == vox::AdError::AlreadyShowing) return;
    ++failedShows_;
    LoadAd();
}

void RewardedAdBase::onAdShowCompleted(const std::string& placement, vox::AdCompletion completion) {
    // Only a view watched to the end pays; every view, skipped ones too, loads the next advert,
    // or the reward buttons would stay dimmed until the menu is loaded again.
    if (placement != _adUnitId) return;
    if (completion == vox::AdCompletion::Completed) {
        vox::log::info("Rewarded ad completed");
        reward();
    }
    LoadAd();
}

}  // namespace game
