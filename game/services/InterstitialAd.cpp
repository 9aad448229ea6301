// Counting interstitial requests and showing every n-th.
#include "game/services/InterstitialAd.h"

#include "engine/core/Fields.h"
#include "engine/core/Instance.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "game/services/AdUnitIds.h"
#include "game/shell/AppCounters.h"
#include "game/shell/StoredCounter.h"

namespace game {

// Turns frequent advert requests into an occasional interstitial. Each ShowAd adds to a count held
// in the app's counters, and only a total divisible by the caller's interval goes on to the ad
// service. A completed show loads the next advert, but the first load has to be requested from
// outside, since onCreate does not start one. Load and show failures are only logged.
int32_t& InterstitialAd::countPress(vox::Engine& engine) {
    return appCounters(engine).countPress;
}

InterstitialAd::InterstitialAd(vox::Engine& engine)
    : _androidAdUnitId(AdUnitIds::androidDefault(engine, vox::AdKind::Interstitial,
                                                 "Interstitial_Android")),
      _iOSAdUnitId(
          AdUnitIds::iOSDefault(engine, vox::AdKind::Interstitial, "Interstitial_iOS")) {}

void InterstitialAd::visitFields(vox::FieldVisitor& v) {
    v.field("_androidAdUnitId", _androidAdUnitId);
    v.field("_iOSAdUnitId", _iOSAdUnitId);
}

void InterstitialAd::onCreate() {
    // Has to happen before LoadAd or ShowAd, which pass _adUnitId on as it stands.
    _adUnitId = AdUnitIds::choose(engine().module<vox::PlatformServices>(), _androidAdUnitId, _iOSAdUnitId);
    vox::takeInstance(S, this);
}

void InterstitialAd::LoadAd() {
    vox::log::info("Loading Ad: " + _adUnitId);
    if (vox::PlatformServices* s = engine().module<vox::PlatformServices>()) s->ads().load(_adUnitId, this);
}

void InterstitialAd::ShowAd(int showEvery) {
    // An interval below 1 would make the modulo below divide by zero.
    if (showEvery < 1) {
        vox::log::warning("InterstitialAd.ShowAd: showEvery " + std::to_string(showEvery) +
                          " is below 1, using 1");
        showEvery = 1;
    }
    int32_t& presses = countPress(engine());
    // presses is a reference, so this moves the shared total even when the request shows nothing.
    // Saturating addition avoids signed overflow, which could turn the count negative.
    presses = StoredCounter::saturatingAdd(presses, 1);
    // The total is shared, not the interval: when it reaches 6, a caller passing 2 or 3 gets an
    // advert and one passing 4 does not.
    if (presses % showEvery != 0) return;
    vox::log::info("Showing Ad: " + _adUnitId);
    // The count has moved on whether or not this show succeeds. At an interval of 3, a failure at
    // 3 is not made up at 4; the next attempt comes at 6.
    if (vox::PlatformServices* s = engine().module<vox::PlatformServices>()) s->ads().show(_adUnitId, this);
}

void InterstitialAd::onAdLoadFailed(const std::string& placement, vox::AdError error,
                                    const std::string& message) {
    vox::log::warning("Error loading Ad Unit: " + placement + " - " + vox::adErrorName(error) +
                      " - " + message);
}

void InterstitialAd::onAdShowFailed(const std::string& placement, vox::AdError error,
                                    const std::string& message) {
    vox::log::warning("Error showing Ad Unit " + placement + ": " + vox::adErrorName(error) +
                      " - " + message);
}

void InterstitialAd::onAdShowCompleted(const std::string& placement, vox::AdCompletion completion) {
    // Whatever way it ended, the next request needs a fresh advert.
    (void)placement, (void)completion;
    LoadAd();
}

}  // namespace game
