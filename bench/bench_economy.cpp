// What the menu's progression screens cost: a menu frame with each screen open (the skin choice
// shown four times over, the avatar managers reading their 12 keys and the pass track its two
// every frame), a frame drawn with each screen open, the first drawing of each in a run (its
// pictures and labels are painted then), and the store transactions of a skin choice (21 keys) and
// of a box bought and opened. Frame figures are the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "game/GameTypes.h"
#include "game/economy/SelectSkin.h"
#include "game/economy/Shop.h"

namespace {

using namespace vox;
using Clock = std::chrono::steady_clock;

double micros(Clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
}

const char* const kSlots[] = {"", "SkinsSlot", "AvatarsSlot", "ShopSlot", "PassSlot"};

// The shipped menu with one screen opened from the dock (none for 0).
bool openMenu(testing::Harness& h, int screen) {
    if (h.loadScene("Menu")) return false;
    h.step();
    if (screen > 0 && !testing::click(h, kSlots[screen])) return false;
    h.stepSeconds(0.5);
    return true;
}

void BM_MenuFrameWithScreen(benchmark::State& state) {
    testing::Harness h;
    if (!openMenu(h, int(state.range(0)))) return state.SkipWithError("the menu did not open");
    std::vector<double> us;
    us.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        auto t0 = Clock::now();
        h.step();
        us.push_back(micros(t0));
    }
    voxbench::reportFrameTimes(state, us);
}
BENCHMARK(BM_MenuFrameWithScreen)
    ->ArgName("screen")
    ->DenseRange(0, 4)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

void BM_MenuDrawn(benchmark::State& state) {
    testing::Harness h;
    if (!openMenu(h, int(state.range(0)))) return state.SkipWithError("the menu did not open");
    testing::renderFrame(h);  // the pictures are painted once
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = Clock::now();
        h.step();
        testing::renderFrame(h);
        us.push_back(micros(t0));
    }
    voxbench::reportFrameTimes(state, us);
}
BENCHMARK(BM_MenuDrawn)
    ->ArgName("screen")
    ->DenseRange(0, 4)
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);

// The first frame drawn after a screen opens in a run of the game.
void BM_ScreenFirstDrawing(benchmark::State& state) {
    std::vector<double> us;
    for (auto _ : state) {
        testing::Harness h;
        if (h.loadScene("Menu")) return state.SkipWithError("the menu did not open");
        h.step();
        testing::renderFrame(h);
        testing::click(h, kSlots[state.range(0)]);
        auto t0 = Clock::now();
        testing::renderFrame(h);
        us.push_back(micros(t0));
        state.SetIterationTime(us.back() / 1e6);
    }
    voxbench::reportFrameTimes(state, us);
}
BENCHMARK(BM_ScreenFirstDrawing)
    ->ArgName("screen")
    ->DenseRange(1, 4)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A skin chosen: 21 keys in one transaction, through to the file.
void BM_SkinChoiceWritten(benchmark::State& state) {
    testing::Harness h;
    auto* choice = h.world().create("SkinChoice")->add<game::SelectSkin>();
    h.step();
    std::vector<double> us;
    int n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        choice->selectNumbered(1 + n++ % 21);
        us.push_back(micros(t0));
    }
    voxbench::reportFrameTimes(state, us);
}
BENCHMARK(BM_SkinChoiceWritten)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// A box bought and its reward paid, in the shipped menu: two transactions.
void BM_BoxBoughtAndOpened(benchmark::State& state) {
    testing::Harness h;
    progressStore(h.engine()).writeInt("Gems", 2'000'000'000);
    if (!openMenu(h, 3)) return state.SkipWithError("the shop did not open");
    auto* shop = h.component<game::Shop>("Shop");
    Object* reward = h.findAny("Reward1_1");
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = Clock::now();
        shop->BuyBox1();
        reward->setActive(true);  // the box's draw shows it: it pays and settles the box
        us.push_back(micros(t0));
        reward->setActive(false);
    }
    voxbench::reportFrameTimes(state, us);
}
BENCHMARK(BM_BoxBoughtAndOpened)->Iterations(2000)->Unit(benchmark::kMicrosecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
