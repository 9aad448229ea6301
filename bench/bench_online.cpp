// Frames of the shipped menu while the game's server never answers: a socket on loopback that
// takes connections and never says a word, so every request hangs until its 10 s timeout. The
// player keeps playing: each second of frames sends a score, opens the leaderboard (four board
// reads) and fetches the configuration, so dozens of requests are in flight at any time. Arg 0
// is the same menu with no server at all (nothing touches the network), arg 1 the silent server,
// arg 2 a server whose address refuses connections at once. Frames run at a player's pace (60 a
// second of wall time); the time measured is the frame's own. Reported: the median, the 99th
// percentile and the longest frame, and the requests in flight at the end.
#include <benchmark/benchmark.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/services/Outbox.h"
#include "engine/services/PlatformServices.h"
#include "engine/services/ServerLink.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "game/services/ScoreReports.h"
#include "protocol/Json.h"

namespace {

using namespace vox;

// A TCP port on loopback that accepts connections (the kernel's backlog does) and never answers.
struct SilentServer {
    int fd = -1;
    int port = 0;
    SilentServer() {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        listen(fd, 4096);
        socklen_t n = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &n);
        port = ntohs(a.sin_port);
    }
    ~SilentServer() { close(fd); }
};

// A port nothing listens on.
int closedPort() {
    SilentServer s;
    return s.port;  // closed again when `s` goes
}

void BM_MenuFrameWithServer(benchmark::State& state) {
    SilentServer silent;
    int mode = int(state.range(0));
    std::string url = mode == 1 ? "http://127.0.0.1:" + std::to_string(silent.port)
                                : "http://127.0.0.1:" + std::to_string(closedPort());
    testing::HarnessOptions o;
    if (mode > 0) o.options.extra["--server"] = {url};
    testing::Harness h(o);
    if (mode > 0) {
        // A sign-in kept from an earlier run, so calls go straight out instead of waiting behind
        // a sign-in that never comes back.
        Outbox(h.engine().module<ProgressStore>()->path())
            .cache(ServerLink::kTokenKey,
                   nlohmann::json{{"server", url},
                                  {"auth", voxproto::toJson(voxproto::AuthDeviceAnswer{
                                               1, "token", 4102444800})}}
                       .dump());
        h.restart();
    }
    if (h.loadScene("Menu")) {
        state.SkipWithError("the Menu scene did not load");
        return;
    }
    h.stepSeconds(1);
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    int frame = 0;
    auto slot = std::chrono::steady_clock::now();
    for (auto _ : state) {
        // At a player's pace, 60 frames a second of wall time, so the server's silence lasts
        // as long as it would in play (requests time out after 10 s and are tried again).
        slot += std::chrono::microseconds(16667);
        std::this_thread::sleep_until(slot);
        auto t0 = std::chrono::steady_clock::now();
        if (frame % 60 == 0) {
            game::ReportScore(h.engine(), game::kJumpBoard, frame);
            game::ReportScore(h.engine(), game::kFootballGoalsBoard, 1);
            auto& social = h.engine().module<PlatformServices>()->social();
            social.showLeaderboard("vox_high_score");
            h.engine().module<PlatformServices>()->remoteConfig().fetch({}, {});
        }
        h.step();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        ++frame;
    }
    voxbench::reportFrameTimes(state, micros);
    state.counters["max_us"] = voxbench::percentile(micros, 1.0);
    ServerLink* link = h.engine().module<PlatformServices>()->server();
    state.counters["in_flight"] = link ? double(link->requestsInFlight()) : 0;
    state.counters["outbox"] = link ? double(link->outbox().items().size()) : 0;
}
// 15 s of play each: long enough for the silent server's first requests to time out.
BENCHMARK(BM_MenuFrameWithServer)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Iterations(900)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN();
