// Hears how the ad service's start-up ended.
#pragma once

#include <string>

#include "engine/services/AdTypes.h"

namespace vox {

class AdInitListener {
  public:
    virtual ~AdInitListener() = default;
    virtual void onAdsInitialized() {}
    virtual void onAdsInitFailed(AdError error, const std::string& message) {
        (void)error, (void)message;
    }
};

}  // namespace vox
