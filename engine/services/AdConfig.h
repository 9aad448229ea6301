// The project's advertising settings, from the "ads" section of content/settings.json: the game
// ids of the two phone stores, whether adverts run in test mode, the placements the service
// knows, with their kind, and what the house advert says.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/services/AdOverlay.h"
#include "engine/services/AdTypes.h"
#include "engine/services/ServicePlatform.h"

namespace vox {

struct AdPlacement {
    std::string id;
    AdKind kind = AdKind::Interstitial;
    ServicePlatform store = ServicePlatform::Android;  // which build uses it
};

class AdConfig {
  public:
    std::string androidGameId;
    std::string iOSGameId;
    bool testMode = true;
    std::vector<AdPlacement> placements;
    AdTexts texts;  // "texts": { "title": "...", "rewardedCountdown": "... {seconds} ...", ... }

    // Reads the "ads" section; problems are added to `problems` ("ads/testMode: expected true or
    // false") and the rest is still read.
    static AdConfig fromSettings(const nlohmann::json& settings,
                                 std::vector<std::string>& problems);

    const AdPlacement* placement(const std::string& id) const;
    // The placement id of `kind` for the given build; empty when the project has none.
    std::string placementFor(AdKind kind, ServicePlatform store) const;
};

}  // namespace vox
