// Rendering and UI costs: a headless frame of 500 sprites and 60 text labels, and one pass of
// pointer events over 200 widgets.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "engine/input/InputModule.h"
#include "engine/render/RenderModule.h"
#include "engine/testing/Harness.h"
#include "engine/ui/UiModule.h"

using namespace vox;

namespace {

// makeContent picks from these with i % 8, so the array length and that modulus must change
// together.
const char* kSprites[] = {"hero",         "coin",  "gem",      "spike",
                          "ground_grass", "cloud", "platform", "ball"};

// Writes a throwaway content folder with one scene, "Many", and returns its path; the caller
// deletes it. A zero count leaves that kind of object out.
std::string makeContent(int sprites, int labels, int widgets) {
    std::string dir = vox::testing::makeTempFolder("voxarcade-bench");
    std::filesystem::create_directories(dir + "/scenes");
    // The unnamed streams close at the end of their statements and s closes on return, so the
    // files are complete before a Harness reads them.
    std::ofstream(dir + "/settings.json") << R"({"layers": ["Default"]})";
    std::ofstream(dir + "/scenes/index.json") << R"({"scenes": ["Many"]})";
    std::ofstream s(dir + "/scenes/Many.json");
    // The camera comes first, so every later object can open with a comma and the JSON stays valid
    // even when all counts are zero.
    s << R"({"format": 1, "objects": [{"name": "Cam", "position": [0, 0, -10], "camera": {"size": 5}})";
    // 500 sprites make 25 columns by 20 rows, x from -8.5 to 8.3 and y from -4.8 to 4.7.
    for (int i = 0; i < sprites; ++i)
        s << R"(, {"position": [)" << (i % 25) * 0.7 - 8.5 << "," << (i / 25) * 0.5 - 4.8
          << R"(], "rotation": )" << (i % 7) * 10 << R"(, "sprite": {"sprite": ")"
          << kSprites[i % 8] << R"(", "sortingOrder": )" << i % 5 << "}}";
    for (int i = 0; i < labels; ++i)
        s << R"(, {"position": [)" << (i % 6) * 300 - 750 << "," << (i / 6) * 100 - 450
          << R"(], "rect": {"size": [280, 60]}, "text": {"text": "Очки )" << i
          << R"(", "fontSize": 32}})";
    // An 80-unit button on a 90 by 100 pitch leaves gaps, so no two overlap.
    for (int i = 0; i < widgets; ++i)
        s << R"(, {"name": "W)" << i << R"(", "position": [)" << (i % 20) * 90 - 860 << ","
          << (i / 20) * 100 - 450
          << R"(], "rect": {"size": [80, 80]}, "image": "button_round", "components": [{"type": "Button"}]})";
    s << "]}";
    return dir;
}

void BM_HeadlessFrame500Sprites60Labels(benchmark::State& state) {
    std::string dir = makeContent(500, 60, 0);
    {
        vox::testing::HarnessOptions o;
        o.contentDir = dir;
        vox::testing::Harness h(o);
        // There is no return here: the timed loop runs no iterations after the error, and the
        // folder is still removed below.
        if (h.loadScene("Many")) state.SkipWithError("scene did not load");
        h.step();
        auto* render = h.engine().module<RenderModule>();
        render->capture();  // textures and glyphs are made once, as in a running game
        for (auto _ : state) benchmark::DoNotOptimize(&render->capture());
        state.counters["drawn"] = double(render->lastWorldDrawCount());
    }
    // Runs after the inner scope has destroyed the harness that uses this folder.
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_HeadlessFrame500Sprites60Labels)->Unit(benchmark::kMillisecond);

// One frame's UI work for a tap: the press and the release, each hit-tested over 200 buttons.
void BM_UiEventPass200Widgets(benchmark::State& state) {
    std::string dir = makeContent(0, 0, 200);
    {
        vox::testing::HarnessOptions o;
        o.contentDir = dir;
        vox::testing::Harness h(o);
        if (h.loadScene("Many")) state.SkipWithError("scene did not load");
        h.step();
        auto* ui = h.engine().module<UiModule>();
        // Gives (370, 290): column 3, row 2, the centre of W43 with the origin moved by (960,
        // 540). The rows are symmetric about zero, so with y flipped it is the centre of W143.
        Vec2 p{960 - 860 + 90 * 3, 540 - 450 + 100 * 2};  // over one of them
        for (auto _ : state) {
            ui->pointerDown(kMousePointer, p);
            ui->pointerUp(kMousePointer, p);
        }
        state.counters["widgets"] = double(ui->layout().size());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_UiEventPass200Widgets)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
