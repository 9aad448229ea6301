// Looking the social ids up in the project's settings.
#include "game/services/SocialIds.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"

namespace game {

// Resolves the game's own names to the ids in the social settings. The named functions below are
// thin wrappers that pass their own name to lookup, so each reads the settings at the time of the
// call and keeps no copy.
std::string SocialIds::lookup(vox::Engine& engine, const std::string& name) {
    vox::PlatformServices* s = engine.module<vox::PlatformServices>();
    // Missing services give an empty id, just like an unknown name, so both log the same warning
    // and callers such as ReportScore need only test for empty.
    std::string id = s ? s->socialConfig().idOf(name) : std::string();
    if (id.empty()) vox::log::warning("SocialIds: the settings name no id for " + name);
    return id;
}

std::string SocialIds::achievement_scream_power_5(vox::Engine& engine) {
    return lookup(engine, "achievement_scream_power_5");
}
std::string SocialIds::achievement_scream_power_10(vox::Engine& engine) {
    return lookup(engine, "achievement_scream_power_10");
}
std::string SocialIds::achievement_scream_power_15(vox::Engine& engine) {
    return lookup(engine, "achievement_scream_power_15");
}
std::string SocialIds::achievement_scream_power_20(vox::Engine& engine) {
    return lookup(engine, "achievement_scream_power_20");
}
std::string SocialIds::achievement_scream_power_25(vox::Engine& engine) {
    return lookup(engine, "achievement_scream_power_25");
}
// This is the same string as kJumpBoard, so ReportScore with that board resolves to the same id.
std::string SocialIds::leaderboard_high_score(vox::Engine& engine) {
    return lookup(engine, "leaderboard_high_score");
}

}  // namespace game
