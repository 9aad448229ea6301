// Stalls at start-up and at scene changes: the frames of a launch (start screen, loading screen,
// menu) with each frame drawn on the software canvas as a window would draw it, and the first
// frame of each shipped scene entered straight after a menu visit. Reported: the first frame
// after the scene was built and the slowest frame of the run. Also what making each procedural
// sound costs, the work that must not land on a frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Content.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"

namespace {

using namespace vox;
using Clock = std::chrono::steady_clock;

double msSince(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// The engine as the game sets it up (sounds and pictures made ahead).
testing::HarnessOptions asTheGame() {
    testing::HarnessOptions o;
    o.prepareAhead = true;
    return o;
}

// One frame as a window runs it: the engine's frame, then the drawing.
struct FrameTimes {
    double step = 0, draw = 0;
    double total() const { return step + draw; }
};
FrameTimes drawnFrame(testing::Harness& h) {
    FrameTimes t;
    auto t0 = Clock::now();
    h.step();
    t.step = msSince(t0);
    auto t1 = Clock::now();
    h.engine().module<RenderModule>()->capture();
    t.draw = msSince(t1);
    return t;
}

// From the start screen to the menu, every frame timed until the menu has run a second: the
// frame that enters the menu (its scene was built over the frames before, behind the loading
// screen), the menu's first frame of its own (its starts and its music), and the slowest.
void BM_LaunchToMenu(benchmark::State& state) {
    for (auto _ : state) {
        testing::Harness h(asTheGame());
        if (h.loadScene("Start")) {
            state.SkipWithError("the Start scene did not load");
            return;
        }
        double slowest = 0;
        int menuFrames = 0;
        for (int frame = 0; frame < 60 * 12 && menuFrames < 60; ++frame) {
            FrameTimes t = drawnFrame(h);
            slowest = std::max(slowest, t.total());
            if (h.engine().scenes().activeName() != "Menu") continue;
            if (menuFrames == 0) {
                state.counters["entering_frame_ms"] = t.total();
                state.counters["entering_draw_ms"] = t.draw;
            } else if (menuFrames == 1) {
                state.counters["first_menu_frame_ms"] = t.total();
            }
            ++menuFrames;
        }
        state.counters["slowest_frame_ms"] = slowest;
    }
}
BENCHMARK(BM_LaunchToMenu)->Iterations(1)->Unit(benchmark::kMillisecond);

// A mode entered from the menu, the way a player enters it: its first frame and its slowest
// frame in its first second.
void BM_EnterScene(benchmark::State& state, std::string scene) {
    for (auto _ : state) {
        testing::Harness h(asTheGame());
        if (h.loadScene("Menu")) {
            state.SkipWithError("the Menu scene did not load");
            return;
        }
        for (int i = 0; i < 60; ++i) drawnFrame(h);
        auto t0 = Clock::now();
        if (h.loadScene(scene)) {
            state.SkipWithError(("the scene " + scene + " did not load").c_str());
            return;
        }
        double build = msSince(t0);
        double first = drawnFrame(h).total();
        double slowest = first;
        for (int i = 0; i < 59; ++i) slowest = std::max(slowest, drawnFrame(h).total());
        state.counters["build_ms"] = build;
        state.counters["first_frame_ms"] = first;
        state.counters["slowest_frame_ms"] = slowest;
    }
}

void BM_MakeSound(benchmark::State& state, std::string name) {
    testing::Harness h;
    auto* audio = h.engine().module<AudioModule>();
    for (auto _ : state) {
        SoundBank bank(h.engine().content().root(), audio->sounds().rate());
        bank.load();
        benchmark::DoNotOptimize(bank.clip(name));
    }
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    log::setEchoLevel(LogLevel::Warning);
    Content content(VOX_CONTENT_DIR);
    for (const std::string& scene : content.sceneIndex()) {
        std::error_code ec;
        if (scene == "Start" || scene == "Loading" || scene == "Menu" ||
            !std::filesystem::exists(content.path("scenes/" + scene + ".json"), ec))
            continue;
        benchmark::RegisterBenchmark(("BM_EnterScene/" + scene).c_str(), BM_EnterScene, scene)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    {
        testing::Harness h;
        if (auto* audio = h.engine().module<AudioModule>())
            for (const std::string& name : audio->sounds().names())
                if (name.find("Music") != std::string::npos)
                    benchmark::RegisterBenchmark(("BM_MakeSound/" + name).c_str(), BM_MakeSound,
                                                 name)
                        ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
