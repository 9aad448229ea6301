// Hears how a load of one placement ended.
#pragma once

#include <string>

#include "engine/services/AdTypes.h"

namespace vox {

class AdLoadListener {
  public:
    virtual ~AdLoadListener() = default;
    virtual void onAdLoaded(const std::string& placement) { (void)placement; }
    virtual void onAdLoadFailed(const std::string& placement, AdError error,
                                const std::string& message) {
        (void)placement, (void)error, (void)message;
    }
};

}  // namespace vox
