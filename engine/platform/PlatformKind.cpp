// Platform kind from SDL's own idea of where it runs.
#include "engine/platform/PlatformKind.h"

#include <SDL.h>

#include <string>

namespace vox {

namespace {
// An override, while set, wins over the real device. Without one, SDL's platform name is matched
// once and the result kept for the rest of the run.
std::optional<PlatformKind> g_override;

PlatformKind detect() {
    std::string name = SDL_GetPlatform();
    if (name == "Android") return PlatformKind::Android;
    if (name == "iOS") return PlatformKind::IOS;
    // Any other name SDL reports counts as Desktop.
    return PlatformKind::Desktop;
}
}  // namespace

PlatformKind platformKind() {
    if (g_override) return *g_override;
    // First needed when no override is set; clearing an override later returns to this same stored
    // value.
    static const PlatformKind real = detect();
    return real;
}

void overridePlatformKind(std::optional<PlatformKind> kind) {
    g_override = kind;
}

const char* platformKindName(PlatformKind kind) {
    switch (kind) {
        case PlatformKind::Android:
            return "Android";
        case PlatformKind::IOS:
            return "iOS";
        case PlatformKind::Desktop:
            break;
    }
    return "Desktop";
}

}  // namespace vox
