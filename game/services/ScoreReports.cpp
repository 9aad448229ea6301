// Sending the modes' scores to the social service.
#include "game/services/ScoreReports.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "game/services/SocialIds.h"

namespace game {

// Translates the board's settings name into the service's id and reports the score under it; with
// no services or no id, nothing is sent.
void ReportScore(vox::Engine& engine, const std::string& board, int64_t score) {
    vox::PlatformServices* services = engine.module<vox::PlatformServices>();
    if (!services) return;
    std::string id = SocialIds::lookup(engine, board);
    if (id.empty()) return;
    // The id is captured by copy, so the callback can still log it after this function has
    // returned.
    services->social().reportScore(score, id, [id](bool ok) {
        if (ok)
            vox::log::info("Score Posted..");
        else
            vox::log::info("score report to " + id + " not through yet");
    });
}

}  // namespace game
