// Picking ad ids by device.
#include "game/services/AdUnitIds.h"

#include "engine/platform/PlatformKind.h"
#include "engine/services/PlatformServices.h"

namespace game {

namespace {

std::string fromSettings(vox::AdKind kind, vox::PlatformKind store, const char* fallback) {
    vox::PlatformServices* s = vox::PlatformServices::current();
    std::string id = s ? s->adConfig().placementFor(kind, store) : std::string();
    return id.empty() ? std::string(fallback) : id;
}

}  // namespace

std::string AdUnitIds::androidDefault(vox::AdKind kind, const char* fallback) {
    return fromSettings(kind, vox::PlatformKind::Android, fallback);
}

std::string AdUnitIds::iOSDefault(vox::AdKind kind, const char* fallback) {
    return fromSettings(kind, vox::PlatformKind::IOS, fallback);
}

const std::string& AdUnitIds::choose(const std::string& android, const std::string& iOS) {
    return vox::platformKind() == vox::PlatformKind::IOS ? iOS : android;
}

}  // namespace game
