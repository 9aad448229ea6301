// What drawing one frame of each shipped scene costs, played the way a player plays it (a voice
// on the microphone): on the software canvas (the headless renderer, and what a phone without a
// fast GPU path pays), and, when a display is there (a desktop, or xvfb-run), in a window with
// its renderer and the present. Reported per scene: the median and 99th percentile frame times,
// the canvas pixels drawn per frame and that figure over the screen's 1920 × 1080, and the draws.
// Window figures mean the renderer's own work only with its vsync off and, for llvmpipe, on the
// frame's thread: SDL_RENDER_VSYNC=0 LP_NUM_THREADS=0 xvfb-run -s "-screen 0 1920x1080x24" ….
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/PlayerVoice.h"
#include "engine/app/WindowLoop.h"
#include "engine/core/Log.h"
#include "engine/platform/Window.h"
#include "engine/render/Canvas.h"
#include "engine/render/RenderModule.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/Content.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/GameTypes.h"

namespace {

using namespace vox;
using Clock = std::chrono::steady_clock;

constexpr double kScreen = double(kCanvasWidth) * kCanvasHeight;

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

struct Played {
    testing::Harness h;
    testing::MicrophoneRig mics{h};
    bench::PlayerVoice voice{mics.add("Bench mic")};

    bool start(const std::string& scene, benchmark::State& state) {
        if (h.loadScene(scene)) {
            state.SkipWithError(("the scene " + scene + " did not load").c_str());
            return false;
        }
        for (int i = 0; i < 2; ++i) frame();  // past the first frame's starts
        return true;
    }
    void frame() {
        voice.listen(h);
        h.step();
    }
    // Start and Loading hand over to the next scene by themselves: only their own frames count.
    bool stillIn(const std::string& scene) { return h.engine().scenes().activeName() == scene; }
};

void report(benchmark::State& state, const std::vector<double>& ms, double pixels, double draws) {
    double n = std::max<double>(1, double(ms.size()));
    state.counters["median_ms"] = percentile(ms, 0.5);
    state.counters["p99_ms"] = percentile(ms, 0.99);
    state.counters["Mpx"] = pixels / n / 1e6;
    state.counters["screens"] = pixels / n / kScreen;
    state.counters["draws"] = draws / n;
}

// `whole`: every frame drawn in full, as when everything on the screen moves (the shortcuts
// that need no last frame still apply); otherwise only where the frame changed.
void BM_SoftwareCanvas(benchmark::State& state, std::string scene, bool whole) {
    Played p;
    if (!p.start(scene, state)) return;
    auto* render = p.h.engine().module<RenderModule>();
    render->capture();  // the textures every frame uses are made once, as in a running game
    std::vector<double> ms;
    double pixels = 0, draws = 0;
    for (auto _ : state) {
        state.PauseTiming();
        p.frame();
        if (whole) render->capture().painter().invalidate();
        state.ResumeTiming();
        auto t0 = Clock::now();
        OffscreenCanvas& c = render->capture();
        if (!p.stillIn(scene)) continue;
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        pixels += double(c.painter().stats().pixels);
        draws += c.painter().stats().draws;
    }
    report(state, ms, pixels, draws);
}

void BM_Window(benchmark::State& state, std::string scene) {
    Played p;
    Window window;
    if (vox::Status opened = window.open("Vox Arcade bench"); !opened) {
        state.SkipWithError(("no window: " + opened.message()).c_str());
        return;
    }
    auto* render = p.h.engine().module<RenderModule>();
    if (window.renderer())
        render->attachWindow(window.renderer());
    else
        render->attachWindowSurface({[&window] { return window.surface(); },
                                     [&window](const SDL_Rect* r, int n) { window.show(r, n); }});
    if (!p.start(scene, state)) return;
    std::vector<double> ms, present;
    double pixels = 0, draws = 0, presented = 0;
    for (auto _ : state) {
        p.frame();  // draws the frame to the window and presents it
        if (!p.stillIn(scene)) continue;
        const auto& cost = render->lastWindowFrame();
        ms.push_back(cost.drawMs + cost.presentMs);
        present.push_back(cost.presentMs);
        presented += cost.presented ? 1 : 0;
        pixels += double(cost.paint.pixels);
        draws += cost.paint.draws;
    }
    render->detachWindow();
    report(state, ms, pixels, draws);
    state.counters["present_ms"] = percentile(present, 0.5);
    state.counters["presented"] = presented / std::max<double>(1, double(ms.size()));
    state.SetLabel(window.rendererName());
}

}  // namespace

int main(int argc, char** argv) {
    game::registerGameTypes();
    log::setEchoLevel(LogLevel::Warning);
    Content content(VOX_CONTENT_DIR);
    bool display = windowAvailable();
    for (const std::string& scene : content.sceneIndex()) {
        std::error_code ec;
        if (!std::filesystem::exists(content.path("scenes/" + scene + ".json"), ec)) continue;
        for (bool whole : {false, true})
            benchmark::RegisterBenchmark(
                ((whole ? "BM_SoftwareCanvasWhole/" : "BM_SoftwareCanvas/") + scene).c_str(),
                BM_SoftwareCanvas, scene, whole)
                ->Iterations(240)
                ->Unit(benchmark::kMillisecond);
        if (display)
            benchmark::RegisterBenchmark(("BM_Window/" + scene).c_str(), BM_Window, scene)
                ->Iterations(240)
                ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
