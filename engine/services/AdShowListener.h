// Hears what happens to an advert it asked to show: it failed, it started, it was clicked, it
// ended (completed, skipped or undetermined).
#pragma once

#include <string>

#include "engine/services/AdTypes.h"

namespace vox {

class AdShowListener {
  public:
    virtual ~AdShowListener() = default;
    virtual void onAdShowFailed(const std::string& placement, AdError error,
                                const std::string& message) {
        (void)placement, (void)error, (void)message;
    }
    virtual void onAdShowStarted(const std::string& placement) { (void)placement; }
    virtual void onAdClicked(const std::string& placement) { (void)placement; }
    virtual void onAdShowCompleted(const std::string& placement, AdCompletion completion) {
        (void)placement, (void)completion;
    }
};

}  // namespace vox
