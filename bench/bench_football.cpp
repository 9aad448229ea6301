// One headless frame of the "Football" scene in play: the player's footballer run by the tests'
// simple attacker (after the ball, kicking it, jumping for it) against the computer, so kicks,
// headers, goals with their pauses and kick-offs, the clock and the result screen (with its
// reward) all happen, match after match. Reported: the median and the 99th percentile of the frame
// times, with and without drawing the frame on the headless canvas.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "game/modes/football/GameController.h"
#include "tests/support/FootballAttacker.h"

namespace {

using namespace vox;

void frames(benchmark::State& state, bool draw) {
    testing::Harness h;
    if (h.loadScene("Football")) {
        state.SkipWithError("the Football scene did not load");
        return;
    }
    h.step();
    for (const char* button : {"Play", "PlayBoard", "StartMatch", "PlayButton"})
        if (!testing::click(h, button)) {
            state.SkipWithError("a menu button is missing");
            return;
        }
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    int matches = 0, goals = 0;
    int lastGoals = 0;
    int resultFrames = 0;  // frames the result screen has been on
    constexpr int kResultFrames = 120;
    voxtest::FootballAttacker attacker;
    for (auto _ : state) {
        attacker.play(h);
        auto t0 = std::chrono::steady_clock::now();
        h.step();
        if (draw) benchmark::DoNotOptimize(&testing::renderFrame(h));
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        game::GameController* gc = game::GameController::Instance();
        int now = gc->goals() + gc->goalsConceded();
        if (now > lastGoals) goals += now - lastGoals;
        lastGoals = now;
        if (gc->EndMatch() && ++resultFrames == kResultFrames) {
            // The result screen (cups, result, reward) was on for two seconds of frames, timed
            // as any others; then the player's ЗАНОВО and ▶, as in the game.
            ++matches;
            resultFrames = 0;
            lastGoals = 0;
            if (!testing::click(h, "Again") || !testing::click(h, "PlayButton")) {
                state.SkipWithError("the result screen's buttons are missing");
                return;
            }
        }
    }
    voxbench::reportFrameTimes(state, micros);
    state.counters["matches"] = matches;
    state.counters["goals"] = goals;
    state.counters["objects"] = double(h.world().objectCount());
}

void BM_FootballFrameInPlay(benchmark::State& state) {
    frames(state, false);
}
void BM_FootballFrameInPlayDrawn(benchmark::State& state) {
    frames(state, true);
}
// Three whole matches of 90 s at 60 frames a second, and one of them drawn.
BENCHMARK(BM_FootballFrameInPlay)->Iterations(16200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FootballFrameInPlayDrawn)->Iterations(5400)->Unit(benchmark::kMicrosecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
