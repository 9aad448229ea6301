// One headless frame of the skate scene in play: the tiles slid and replaced, the physics
// stepped with the skater's jumps and contacts, the scenery moved and every behaviour of the run
// called, as in a real run. Measured at time scale 1 and at the time scale a run reaches after
// 10 minutes of play. To get there the run is played for 10 minutes of frames first, through the
// real speed-up; the obstacles are made harmless so it survives that long (their contacts still
// happen). Reported: the median and the 99th percentile of the frame times, the time scale and
// the physics steps a frame. BM_SkateRunEnd times what those runs never reach: the frames from
// the skater's crash through the advert and the reload to the next run, run after run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "game/GameTypes.h"
#include "game/modes/skate/Player.h"

namespace {

using namespace vox;

// A player watching the road: taps when an obstacle comes close. Obstacles lose their sting, so
// the run goes on however the taps fall at high speed.
struct Skater {
    testing::Harness& h;
    bool holding = false;

    // One frame of play.
    void play() {
        if (holding) {
            holding = false;
            return testing::pointerUp(h, {960, 400});
        }
        Object* skater = h.find("Skater");
        auto* run = skater ? skater->get<game::Player>() : nullptr;
        if (!run) return h.step();
        float nearest = 1e9f;
        for (Object* o : h.world().objects()) {
            if (o->tag() == "Enemy") o->setTag("Obstacle");
            if (o->tag() != "Obstacle" || !o->activeInHierarchy()) continue;
            float d = o->position().x - skater->position().x;
            if (d > 0) nearest = std::min(nearest, d);
        }
        if (run->canJump && nearest < 1.7f && nearest > 1.0f) {
            holding = true;
            testing::pointerDown(h, {960, 400});
        } else {
            h.step();
        }
    }
};

void BM_SkateFrame(benchmark::State& state) {
    const int minutesBefore = int(state.range(0));
    testing::Harness h;
    if (h.loadScene("Skate")) {
        state.SkipWithError("the Skate scene did not load");
        return;
    }
    Skater player{h};
    while (h.time().unscaledTime < minutesBefore * 60.0) player.play();
    Object* skater = h.find("Skater");
    if (!skater || skater->get<game::Player>()->isDead) {
        state.SkipWithError("the run did not last");
        return;
    }
    const double scale = minutesBefore == 0 ? 1.0 : h.time().timeScale;
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    double steps = 0;
    for (auto _ : state) {
        h.time().timeScale = scale;  // held where the run has got to
        auto t0 = std::chrono::steady_clock::now();
        player.play();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        steps += h.time().fixedStepsThisFrame;
    }
    state.counters["time_scale"] = scale;
    state.counters["steps_per_frame"] = steps / double(micros.size());
    voxbench::reportFrameTimes(state, micros);
    state.counters["objects"] = double(h.world().objectCount());
}
BENCHMARK(BM_SkateFrame)
    ->ArgName("minutes_played")
    ->Arg(0)
    ->Arg(10)
    ->Iterations(6000)
    ->Unit(benchmark::kMicrosecond);

// Runs that end: nobody taps, so the first obstacle ends each one. Timed are the frames from the
// crash (the game over, the advert's request and its overlay, the scene loaded again) until the
// next run's skater is on the road; reported: their median and 99th percentile, and the
// costliest frame of each run's end (its median and the worst of all).
void BM_SkateRunEnd(benchmark::State& state) {
    testing::Harness h;
    if (h.loadScene("Skate")) {
        state.SkipWithError("the Skate scene did not load");
        return;
    }
    std::vector<double> micros, worstOfEach;
    int runs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Played until the crash, untimed.
        Object* skater = h.find("Skater");
        int guard = 0;
        while (skater && !skater->get<game::Player>()->isDead && ++guard < 60 * 120) {
            h.step();
            skater = h.find("Skater");
        }
        if (!skater) {
            state.SkipWithError("no skater on the road");
            return;
        }
        const ObjectHandle crashed = skater->handle();
        state.ResumeTiming();
        // The game over, the advert and the reload, each frame timed, until a new run is on.
        double worst = 0;
        for (int frame = 0; frame < 60 * 10; ++frame) {
            auto t0 = std::chrono::steady_clock::now();
            h.step();
            micros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
            worst = std::max(worst, micros.back());
            Object* now = h.find("Skater");
            if (!crashed.get() && now && !now->get<game::Player>()->isDead) break;
        }
        worstOfEach.push_back(worst);
        ++runs;
    }
    state.counters["runs"] = runs;
    voxbench::reportFrameTimes(state, micros);
    // The costliest frame of each run's end (the reload, as a rule): its median and the worst.
    state.counters["run_end_us"] = voxbench::percentile(worstOfEach, 0.5);
    state.counters["worst_us"] = voxbench::percentile(worstOfEach, 1);
}
BENCHMARK(BM_SkateRunEnd)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
