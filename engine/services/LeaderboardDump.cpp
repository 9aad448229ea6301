// Reading every board from the server for the command line.
#include "engine/services/LeaderboardDump.h"

#include <chrono>
#include <nlohmann/json.hpp>
#include <ostream>
#include <thread>

#include "engine/runtime/Engine.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServerLink.h"
#include "engine/services/ServerSocialService.h"

namespace vox {

// Asks the server for every configured board at once, then plays the part of the frame loop until
// all have answered or time runs out. Each answer fills the slot of its board, so the output
// follows the order of the settings, not that of arrival. Boards that were read go to `out` and
// the others are named on `err`, so one missing board does not hide the rest.
int dumpLeaderboards(Engine& engine, std::ostream& out, std::ostream& err) {
    auto* services = engine.module<PlatformServices>();
    ServerLink* link = services ? services->server() : nullptr;
    ServerSocialService* social = services ? services->serverSocial() : nullptr;
    if (!link || !social) {
        err << "voxarcade: --dump-leaderboards needs a server (--server URL, or \"server\" in "
               "content/settings.json)\n";
        return 2;
    }
    const auto& boards = services->socialConfig().leaderboards;
    // Sized up front, so a slot exists for each index the callbacks write to.
    std::vector<BoardView> views(boards.size());
    size_t answered = 0;
    for (size_t i = 0; i < boards.size(); ++i)
        social->loadBoard(boards[i].id, [&views, &answered, i](const BoardView& v) {
            views[i] = v;
            ++answered;
        });
    // A tool, not a frame: it may wait, as long as one request can take and a little more.
    auto start = std::chrono::steady_clock::now();
    auto last = start;
    while (answered < boards.size()) {
        auto now = std::chrono::steady_clock::now();
        if (now - start > std::chrono::seconds(3 * int(ServerLink::kRequestSeconds))) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // No engine frame runs here, so the link is given the real time since the last pass, and
        // the callbacks above run from this loop.
        link->tick(std::chrono::duration<double>(now - last).count());
        last = now;
        link->deliver();
        social->deliver();
    }
    int code = 0;
    for (size_t i = 0; i < boards.size(); ++i) {
        // Covers both a board that never answered and one whose view is not fresh.
        if (!views[i].fresh) {
            err << "voxarcade: " << boards[i].id << ": no answer from " << link->url() << "\n";
            code = 1;
            continue;
        }
        // Indent -1 keeps each entry on one line, and the replace handler swaps invalid UTF-8 in a
        // name for a substitute character instead of throwing.
        for (const LeaderboardEntry& e : views[i].top)
            out << nlohmann::json{{"board", boards[i].id}, {"rank", e.rank}, {"name", e.player},
                                  {"score", e.score}}
                       .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                << "\n";
    }
    out.flush();
    return code;
}

}  // namespace vox
