// Picking ad ids by device.
#include "game/services/AdUnitIds.h"

#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServicePlatform.h"

namespace game {

namespace {

// Resolves ad ids in two separate steps. The defaults read the settings for a fixed store,
// whatever device is running, so a wrapper can hold both ids; choose then picks one of them for
// the current build. Without PlatformServices the first step yields the fallback and the second
// asks the device instead.
std::string fromSettings(vox::Engine& engine, vox::AdKind kind, vox::ServicePlatform store,
                         const char* fallback) {
    vox::PlatformServices* s = engine.module<vox::PlatformServices>();
    std::string id = s ? s->adConfig().placementFor(kind, store) : std::string();
    return id.empty() ? std::string(fallback) : id;
}

}  // namespace

std::string AdUnitIds::androidDefault(vox::Engine& engine, vox::AdKind kind, const char* fallback) {
    return fromSettings(engine, kind, vox::ServicePlatform::Android, fallback);
}

std::string AdUnitIds::iOSDefault(vox::Engine& engine, vox::AdKind kind, const char* fallback) {
    return fromSettings(engine, kind, vox::ServicePlatform::IOS, fallback);
}

// Returns a reference to one of its two string arguments, so the caller must copy it or keep that
// string alive.
const std::string& AdUnitIds::choose(const vox::PlatformServices* services,
                                     const std::string& android, const std::string& iOS) {
    vox::ServicePlatform build = services ? services->servicePlatform() : vox::devicePlatform();
    return build == vox::ServicePlatform::IOS ? iOS : android;
}

}  // namespace game
