// Telling the iOS build from the others.
#include "engine/services/ServicePlatform.h"

#include <SDL.h>

#include <cstring>

namespace vox {

namespace {
// Picks the platform: an override set through overrideServicePlatform() wins until it is replaced
// or cleared with nullopt, and otherwise SDL's platform name decides.
std::optional<ServicePlatform> g_override;
}

ServicePlatform servicePlatform() {
    if (g_override) return *g_override;
    return std::strcmp(SDL_GetPlatform(), "iOS") == 0 ? ServicePlatform::IOS
                                                      : ServicePlatform::Android;
}

void overrideServicePlatform(std::optional<ServicePlatform> platform) {
    g_override = platform;
}

}  // namespace vox
