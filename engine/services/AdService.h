// The ad service the game talks to: start it, load a placement, show it. Every answer comes back
// to the listener on the main thread in a later frame, never inside the call that asked.
// A listener that is a component is held by handle: once its object is gone, its answers are
// dropped. Any other listener must outlive the requests it made.
#pragma once

#include <string>

#include "engine/services/AdInitListener.h"
#include "engine/services/AdLoadListener.h"
#include "engine/services/AdShowListener.h"

namespace vox {

class AdService {
  public:
    virtual ~AdService() = default;
    // Nothing waits for the start-up: loads asked for meanwhile are answered once it is done.
    virtual void initialize(const std::string& gameId, bool testMode, AdInitListener* listener) = 0;
    virtual void load(const std::string& placement, AdLoadListener* listener) = 0;
    // Shows the advert loaded for `placement` (and uses it up); with none loaded the listener
    // hears a show failure.
    virtual void show(const std::string& placement, AdShowListener* listener) = 0;
    virtual bool initialized() const = 0;
    // Whether an advert is loaded for `placement`, so that a show would start it now.
    virtual bool isLoaded(const std::string& placement) const = 0;
};

}  // namespace vox
