// Stalls at start-up and at scene changes: the frames of a launch (start screen, loading screen,
// menu) with each frame drawn on the software canvas as a window would draw it, and the first
// frame of each shipped scene entered straight after a menu visit. Reported: the first frame
// after the scene was built and the slowest frame of the run. Also what making each procedural
// sound costs, the work that must not land on a frame. The same launch and the same entries,
// `…InWindow`, in a real window: the real program under Xvfb pinned to one core (VOX_BENCH_CPU,
// else the last), every frame with its present, from the game's own --frame-report.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/SoundBank.h"
#include "engine/audio/SoundRecipe.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/Log.h"
#include "engine/render/OffscreenCanvas.h"
#include "engine/render/Painter.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Content.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"

#include "bench/support/WindowRun.h"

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

// The headless canvas, drawing as a window's painter does: pictures painted at their size and
// stretched copies are made in the background, and no frame waits for them.
void drawLikeAWindow(testing::Harness& h) {
    OffscreenCanvas& c = h.engine().module<RenderModule>()->capture();
    if (!c.valid()) return;
    c.painter().setPrepareInBackground(true);
    c.painter().setNewTextBudget(RenderModule::kNewTextBudgetMs);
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

// From the start screen to the menu at 60 frames a second, every frame timed until the menu has
// run a second: the
// frame that enters the menu (its scene was built over the frames before, behind the loading
// screen), the menu's first frame of its own (its starts and its music), and the slowest.
void BM_LaunchToMenu(benchmark::State& state) {
    for (auto _ : state) {
        testing::Harness h(asTheGame());
        drawLikeAWindow(h);
        if (h.loadScene("Start")) {
            state.SkipWithError("the Start scene did not load");
            return;
        }
        double slowest = 0;
        int menuFrames = 0;
        auto due = Clock::now();
        for (int frame = 0; frame < 60 * 12 && menuFrames < 60; ++frame) {
            // At a window's pace: the start screen's three seconds are three seconds here too.
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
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

// A mode entered from the menu after a second there, the way a player enters it: its first
// frame and its slowest frame in its first second.
void BM_EnterScene(benchmark::State& state, std::string scene) {
    for (auto _ : state) {
        testing::Harness h(asTheGame());
        drawLikeAWindow(h);
        if (h.loadScene("Menu")) {
            state.SkipWithError("the Menu scene did not load");
            return;
        }
        auto due = Clock::now();
        auto paced = [&] {  // at a window's pace
            due += std::chrono::microseconds(16667);
            std::this_thread::sleep_until(due);
            return drawnFrame(h);
        };
        for (int i = 0; i < 60; ++i) paced();  // a second in the menu
        auto t0 = Clock::now();
        if (h.loadScene(scene)) {
            state.SkipWithError(("the scene " + scene + " did not load").c_str());
            return;
        }
        double build = msSince(t0);
        due = Clock::now();
        double first = paced().total();
        double slowest = first;
        for (int i = 0; i < 59; ++i) slowest = std::max(slowest, paced().total());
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

// The real program in a window: a run of `seconds`, pressing `button` at `pressAt` (none when
// empty); null (and the benchmark skipped) where there is no Xvfb or the game failed.
nlohmann::json windowRun(benchmark::State& state, const std::string& name, double seconds,
                         const std::string& button = "", double pressAt = 0) {
    if (!voxbench::canRunInWindow()) {
        state.SkipWithError("needs xvfb-run and taskset");
        return nullptr;
    }
    namespace fs = std::filesystem;
    voxbench::WindowRun r;
    r.app = VOX_APP_PATH;
    r.dir = fs::temp_directory_path() / ("bench_startup-" + std::to_string(getpid()));
    fs::create_directories(r.dir);
    voxbench::writeVoice((r.dir / "voice.wav").string());
    r.cpu = voxbench::benchCpu();
    r.name = name;
    r.seconds = seconds;
    if (!button.empty()) r.steps.push_back({{"at", pressAt}, {"press", button}});
    nlohmann::json report = voxbench::runInWindow(r);
    fs::remove_all(r.dir);
    if (report.is_null()) state.SkipWithError("the game failed in its window");
    return report;
}

// The launch in a window: the process's first frame, the start screen's frames after it, the
// loading screen's, the frame that enters the menu and the menu's after it.
void BM_LaunchInWindow(benchmark::State& state) {
    for (auto _ : state) {
        nlohmann::json report = windowRun(state, "launch", 5.5);
        if (report.is_null()) return;
        double start = 0, loading = 0, menu = 0;
        for (const auto& v : report["scenes"]) {
            std::vector<double> ms = v["frameMs"].get<std::vector<double>>();
            if (v["scene"] == "Start") start = std::max(start, voxbench::worstFrom(ms, 1));
            if (v["scene"] == "Loading") loading = std::max(loading, voxbench::worstFrom(ms, 0));
            if (v["scene"] == "Menu" && !state.counters.count("entering_menu_ms")) {
                state.counters["entering_menu_ms"] = ms.front();
                menu = voxbench::worstFrom(ms, 1);
            }
        }
        state.counters["first_frame_ms"] = double(report["scenes"][0]["firstMs"]);
        state.counters["start_worst_ms"] = start;
        state.counters["loading_worst_ms"] = loading;
        state.counters["menu_worst_ms"] = menu;
        state.counters["peak_MiB"] = double(report["peakMemoryMiB"]);
    }
}
BENCHMARK(BM_LaunchInWindow)->Iterations(1)->Unit(benchmark::kMillisecond);

// A mode entered from the menu in a window, by its button: its first frame and its slowest in
// its first second.
void BM_EnterSceneInWindow(benchmark::State& state, std::string scene, std::string button) {
    for (auto _ : state) {
        constexpr double kPressAt = 7;  // the start screen, the loading screen, the menu settled
        nlohmann::json report = windowRun(state, scene, kPressAt + 2, button, kPressAt);
        if (report.is_null()) return;
        for (const auto& v : report["scenes"]) {
            if (v["scene"] != scene) continue;
            std::vector<double> ms = v["frameMs"].get<std::vector<double>>();
            ms.resize(std::min<size_t>(ms.size(), 60));
            state.counters["first_frame_ms"] = ms.front();
            state.counters["slowest_frame_ms"] = voxbench::worstFrom(ms, 0);
            break;
        }
        if (!state.counters.count("first_frame_ms")) state.SkipWithError("the mode was not shown");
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
    for (auto [scene, button] : std::initializer_list<std::pair<const char*, const char*>>{
             {"Game", "VoiceJumpPlay"},
             {"GameScene", "VoiceRunnerPlay"},
             {"Football", "FootballPlay"},
             {"Skate", "SkatePlay"},
             {"Calibration", "VoiceSettings"}})
        benchmark::RegisterBenchmark((std::string("BM_EnterSceneInWindow/") + scene).c_str(),
                                     BM_EnterSceneInWindow, scene, button)
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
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
