// Frame cost per behaviour call, and the cost of loading a large scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bench/support/FrameTimes.h"
#include "engine/core/Operations.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/runtime/SceneManager.h"
#include "engine/scene/SceneLoader.h"
#include "engine/testing/Harness.h"

using namespace vox;

namespace {

// Times frames, loads and clears of generated scenes full of Spinner, a behaviour whose callbacks
// do next to nothing, so the engine's own cost stands out. Each benchmark registers the type under
// the name the scene JSON uses, writes a temporary content folder and opens a Harness on it. The
// folder is deleted only after the inner scope has destroyed the harness.
struct Spinner : Behaviour {
    float angle = 0;
    int steps = 0;
    // makeContent writes this same "angle" key, so a new name here has to be matched there.
    void visitFields(FieldVisitor& v) override { v.field("angle", angle); }
    void onFrame() override { angle += 0.5f; }
    void onFixedStep() override { ++steps; }
};

std::string makeContent(int objects) {
    std::string dir = vox::testing::makeTempFolder("voxarcade-bench");
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/settings.json") << R"({"layers": ["Default"]})";
    std::ofstream(dir + "/scenes/index.json") << R"({"scenes": ["Many"]})";
    std::ofstream s(dir + "/scenes/Many.json");
    s << R"({"format": 1, "objects": [)";
    for (int i = 0; i < objects; ++i)
        s << (i ? "," : "") << R"({"name": "O)" << i << R"(", "position": [)" << i % 40 << ","
          << i / 40 << R"(], "components": [{"type": "Spinner", "angle": )" << i << "}]}";
    s << "]}";
    return dir;
}

void BM_FrameWith1000Behaviours(benchmark::State& state) {
    TypeRegistry::instance().add<Spinner>("Spinner");
    std::string dir = makeContent(1000);
    {
        vox::testing::HarnessOptions o;
        o.contentDir = dir;
        vox::testing::Harness h(o);
        h.loadScene("Many");
        h.step();
        int64_t calls = 0;
        for (auto _ : state) {
            h.step();
            calls += 1000 + 1000 * h.time().fixedStepsThisFrame;
        }
        // Seconds per behaviour call (printed with an SI prefix, e.g. "12n" for 12 ns).
        state.counters["per_call"] = benchmark::Counter(
            double(calls), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_FrameWith1000Behaviours)->Unit(benchmark::kMicrosecond);

void BM_LoadSceneOf1000Objects(benchmark::State& state) {
    TypeRegistry::instance().add<Spinner>("Spinner");
    std::string dir = makeContent(1000);
    {
        vox::testing::HarnessOptions o;
        o.contentDir = dir;
        vox::testing::Harness h(o);
        // From the second pass on, a load also replaces the objects left by the pass before.
        for (auto _ : state) {
            auto err = h.loadScene("Many");
            benchmark::DoNotOptimize(err);
        }
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_LoadSceneOf1000Objects)->Unit(benchmark::kMillisecond);

// A scene of `objects` objects for clearing: half of them roots with a behaviour and a static
// body, half the children of one parent (the worst case for a parent's child list).
std::string makeClearContent(int objects) {
    std::string dir = vox::testing::makeTempFolder("voxarcade-bench");
    std::filesystem::create_directories(dir + "/scenes");
    std::ofstream(dir + "/settings.json") << R"({"layers": ["Default"]})";
    std::ofstream(dir + "/scenes/index.json") << R"({"scenes": ["Many", "Empty"]})";
    std::ofstream(dir + "/scenes/Empty.json") << R"({"format": 1, "objects": []})";
    std::ofstream s(dir + "/scenes/Many.json");
    s << R"({"format": 1, "objects": [)";
    for (int i = 0; i < objects / 2; ++i)
        s << R"({"name": "O)" << i << R"(", "position": [)" << i % 100 << "," << i / 100
          << R"(], "body": {"type": "static"}, "colliders": [{"shape": "box", "size": [0.5, 0.5]}],)"
          << R"( "components": [{"type": "Spinner"}]},)";
    s << R"({"name": "Parent", "children": [)";
    for (int i = 0; i < objects - objects / 2 - 1; ++i)
        s << (i ? "," : "") << R"({"name": "C)" << i
          << R"(", "components": [{"type": "Spinner"}]})";
    s << "]}]}";
    return dir;
}

// Clearing a scene must cost the same per object at any size: "per_object" stays flat from 1,000
// to 10,000 objects.
void BM_ClearScene(benchmark::State& state) {
    TypeRegistry::instance().add<Spinner>("Spinner");
    int n = int(state.range(0));
    std::string dir = makeClearContent(n);
    {
        vox::testing::HarnessOptions o;
        o.contentDir = dir;
        vox::testing::Harness h(o);
        for (auto _ : state) {
            state.PauseTiming();
            h.loadScene("Many");
            h.step();
            state.ResumeTiming();
            auto err = h.loadScene("Empty");
            benchmark::DoNotOptimize(err);
        }
        state.counters["per_object"] =
            benchmark::Counter(double(state.iterations()) * n,
                               benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_ClearScene)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace

// An input script of N clicks, all due in the run's first 0.1 s, replayed by the shipped start
// screen's frames until the last one is in: the script's own timing takes 0.2 s of the clock, so
// the figure is what the script costs beyond that. Reported per click.
void BM_InputScriptOfManyClicks(benchmark::State& state) {
    const int clicks = int(state.range(0));
    nlohmann::json steps = nlohmann::json::array();
    for (int i = 0; i < clicks; ++i)
        steps.push_back({{"at", 0.1 * i / clicks}, {"click", {100 + i % 1700, 100 + i % 900}}});
    const nlohmann::json doc = {{"steps", steps}};
    int frames = 0;
    for (auto _ : state) {
        state.PauseTiming();
        InputScript script;
        if (vox::Status read = InputScript::parse(doc, "bench.json", script); !read) {
            state.SkipWithError(read.error().text().c_str());
            return;
        }
        vox::testing::Harness h;
        h.loadScene("Start");
        h.engine().module<InputModule>()->setScript(std::move(script));
        state.ResumeTiming();
        frames = 0;
        while (!h.engine().module<InputModule>()->scriptFinished() && frames < 6000) {
            h.step();
            ++frames;
        }
    }
    state.counters["frames"] = frames;
    state.counters["per_click"] =
        benchmark::Counter(double(clicks) * double(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InputScriptOfManyClicks)
    ->Arg(10000)
    ->Arg(300000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

VOX_GAME_BENCHMARK_MAIN()
