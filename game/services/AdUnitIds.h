// Where the ad wrappers get their ids: the project's settings give the defaults for each store's
// build, and the wrapper uses the iOS one on iOS and the Android one everywhere else.
#pragma once

#include <string>

#include "engine/services/AdTypes.h"

namespace vox {
class Engine;
class PlatformServices;
}

namespace game {

class AdUnitIds {
  public:
    // The placement of `kind` for the Android or iOS build from the project's settings, or
    // `fallback` when the settings name none.
    static std::string androidDefault(vox::Engine& engine, vox::AdKind kind, const char* fallback);
    static std::string iOSDefault(vox::Engine& engine, vox::AdKind kind, const char* fallback);
    // The id of the build the services speak for: iOS on iOS, Android on every other device.
    static const std::string& choose(const vox::PlatformServices* services,
                                     const std::string& android, const std::string& iOS);
};

}  // namespace game
