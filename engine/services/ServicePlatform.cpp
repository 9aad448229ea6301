// Telling the iOS build from the others.
#include "engine/services/ServicePlatform.h"

#include <SDL.h>

#include <cstring>

namespace vox {

ServicePlatform devicePlatform() {
    return std::strcmp(SDL_GetPlatform(), "iOS") == 0 ? ServicePlatform::IOS
                                                      : ServicePlatform::Android;
}

}  // namespace vox
