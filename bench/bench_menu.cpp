// One headless frame of the shipped menu (input, widgets, behaviours, services; drawing is
// bench_render's): the menu as it opens (arg 0), and with the promo screen open while the player
// types codes and confirms them, right and wrong, so the feedback, its delayed close and the
// store writes all take their turn (arg 1). Reported: the median and the 99th percentile of the
// frame times. Then the drawing of the menu's frame, headless, with a name that fits its panel
// (arg 0) and with sixteen wide letters that have to be drawn smaller to fit (arg 1).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/input/Key.h"
#include "engine/render/RenderModule.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/ui/TextField.h"
#include "game/GameTypes.h"

namespace {

using namespace vox;

void BM_MenuFrame(benchmark::State& state) {
    testing::Harness h;
    if (h.loadScene("Menu")) {
        state.SkipWithError("the Menu scene did not load");
        return;
    }
    h.stepSeconds(1);
    bool promo = state.range(0) == 1;
    if (promo && !testing::click(h, "PromoSlot")) {
        state.SkipWithError("no promo slot in the menu");
        return;
    }
    auto* field = h.component<TextField>("InputFieldPromocod");
    const std::string codes[] = {"VOXSTART", "ГОЛОС", "nothing", "SHOUT50", "HUM30", ""};
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    int frame = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        if (promo && field) {
            // A code typed every second of frames, then confirmed from the keyboard.
            int n = frame % 60;
            if (n == 0) testing::click(h, "InputFieldPromocod");
            if (n == 1) field->setText("");
            if (n == 2) testing::typeText(h, codes[(frame / 60) % 6]);
            if (n == 3) testing::pressKey(h, Key::Return);
            if (n > 3) h.step();
        } else {
            h.step();
        }
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        ++frame;
    }
    voxbench::reportFrameTimes(state, micros);
    state.counters["objects"] = double(h.world().objectCount());
}
BENCHMARK(BM_MenuFrame)->Arg(0)->Arg(1)->Iterations(1800)->Unit(benchmark::kMicrosecond);

void BM_MenuDraw(benchmark::State& state) {
    testing::Harness h;
    if (state.range(0) == 1) progressStore(h.engine()).writeString("name", "ЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩЩ");
    if (h.loadScene("Menu")) {
        state.SkipWithError("the Menu scene did not load");
        return;
    }
    h.stepSeconds(1);
    auto* render = h.engine().module<RenderModule>();
    render->capture();  // textures and glyphs are made once, as in a running game
    for (auto _ : state) benchmark::DoNotOptimize(&render->capture());
}
BENCHMARK(BM_MenuDraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
