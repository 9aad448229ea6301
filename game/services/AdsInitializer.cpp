// Starting the ad service.
#include "game/services/AdsInitializer.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "game/services/AdUnitIds.h"

namespace game {

// Takes both stores' game ids and the test flag from the settings on construction, exposes them as
// designer fields, and on creation picks one id and starts the ad service with it. The result
// comes back through the two listener callbacks, which only log it.
AdsInitializer::AdsInitializer(vox::Engine& engine) {
    // Without the module the members keep their initial values, so _testMode stays true unless a
    // designer value changes it.
    if (vox::PlatformServices* s = engine.module<vox::PlatformServices>()) {
        _androidGameId = s->adConfig().androidGameId;
        _iOSGameId = s->adConfig().iOSGameId;
        _testMode = s->adConfig().testMode;
    }
}

void AdsInitializer::visitFields(vox::FieldVisitor& v) {
    v.field("_androidGameId", _androidGameId);
    v.field("_iOSGameId", _iOSGameId);
    v.field("_testMode", _testMode);
}

void AdsInitializer::InitializeAds() {
    vox::PlatformServices* s = engine().module<vox::PlatformServices>();
    // Chosen before the null check, so gameId() follows the device even when there is no service
    // to start.
    _gameId = AdUnitIds::choose(s, _androidGameId, _iOSGameId);
    if (!s) {
        vox::log::warning("Ads initialization failed: no ad service in this build");
        return;
    }
    s->ads().initialize(_gameId, _testMode, this);
}

void AdsInitializer::onAdsInitialized() {
    vox::log::info("Ads initialization complete.");
}

void AdsInitializer::onAdsInitFailed(vox::AdError error, const std::string& message) {
    vox::log::warning(std::string("Ads initialization failed: ") + vox::adErrorName(error) + " - " +
                      message);
}

}  // namespace game
