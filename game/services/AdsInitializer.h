// Starts the ad service when its object is created, with the game id of the build we run in.
// Nothing waits for it: the wrappers may ask for loads at once and the service answers them
// once it is up.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/services/AdInitListener.h"

namespace vox {
class Engine;
}

namespace game {

class AdsInitializer : public vox::Behaviour, public vox::AdInitListener {
  public:
    explicit AdsInitializer(vox::Engine& engine);
    void visitFields(vox::FieldVisitor& v) override;
    void onCreate() override { InitializeAds(); }

    void InitializeAds();

    void onAdsInitialized() override;
    void onAdsInitFailed(vox::AdError error, const std::string& message) override;

    const std::string& gameId() const { return _gameId; }

  private:
    // Designer values; the project's settings give the defaults.
    std::string _androidGameId;
    std::string _iOSGameId;
    bool _testMode = true;
    // The id in use, chosen on creation.
    std::string _gameId;
};

}  // namespace game
