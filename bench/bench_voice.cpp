// The voice analyser's per-frame pass, and proof that it allocates nothing once running: every
// heap allocation of the process is counted, and the counter beside the timing must read 0.
#include <benchmark/benchmark.h>

#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/GameTypes.h"
#include "game/voice/AudioVisualizer.h"
#include "game/voice/MicInput.h"
#include "tests/game/voice/VoiceProbeContent.h"
#include "tests/support/AllocationCounter.h"

namespace {

struct VoiceRun {
    struct Content {
        std::string dir = voicetest::makeVoiceProbeContent();
        ~Content() {
            std::error_code ec;
            std::filesystem::remove_all(dir, ec);
        }
    } content;
    vox::testing::Harness h{options()};
    vox::testing::MicrophoneRig mics{h};
    game::AudioVisualizer* analyser = nullptr;
    game::MicInput* mic = nullptr;

    vox::testing::HarnessOptions options() const {
        vox::testing::HarnessOptions o;
        o.contentDir = content.dir;
        return o;
    }

    VoiceRun() {
        voxtest::startCountingAllocations();
        static bool registered = [] {
            game::registerGameTypes();
            return true;
        }();
        (void)registered;
        // A voice-like signal: a hum with some breath on it.
        mics.add("Mic A").sine(0.2f, 220);
        h.loadScene(voicetest::kProbeScene);
        h.stepSeconds(0.5);
        analyser = h.component<game::AudioVisualizer>("VoiceInput");
        mic = h.component<game::MicInput>("VoiceInput");
    }
};

void BM_AnalyzeSound(benchmark::State& state) {
    VoiceRun run;
    if (!run.analyser) {
        state.SkipWithError("no analyser in the voice input");
        return;
    }
    run.analyser->qSamples = int(state.range(0));
    run.analyser->AnalyzeSound();  // the first pass of a size may plan and size its buffers
    const long long before = voxtest::countedAllocations();
    for (auto _ : state) {
        run.analyser->AnalyzeSound();
        benchmark::DoNotOptimize(run.analyser->dbValue);
    }
    const long long allocations = voxtest::countedAllocations() - before;
    state.counters["allocs_per_frame"] = double(allocations) / double(state.iterations());
    // What the counter saw while the engine and the scene were made: proof that it counts.
    state.counters["allocs_setting_up"] = double(before);
    state.counters["db"] = run.analyser->dbValue;
    state.counters["hz"] = run.analyser->pitchValue;
}
BENCHMARK(BM_AnalyzeSound)->Arg(1024)->Arg(4096)->Unit(benchmark::kMicrosecond);

// The chooser's own measurement at its 8192 bins; nothing calls it every frame.
void BM_GetFundamentalFrequency(benchmark::State& state) {
    VoiceRun run;
    run.mic->GetFundamentalFrequency();
    const long long before = voxtest::countedAllocations();
    for (auto _ : state) benchmark::DoNotOptimize(run.mic->GetFundamentalFrequency());
    state.counters["allocs_per_call"] =
        double(voxtest::countedAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_GetFundamentalFrequency)->Unit(benchmark::kMicrosecond);

// A whole headless frame of the voice input alone: pulling the microphone, following it into
// the tap, the analysis and the notice.
void BM_VoiceInputFrame(benchmark::State& state) {
    VoiceRun run;
    run.h.step(10);
    const long long before = voxtest::countedAllocations();
    for (auto _ : state) run.h.step();
    state.counters["allocs_per_frame"] =
        double(voxtest::countedAllocations() - before) / double(state.iterations());
}
BENCHMARK(BM_VoiceInputFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
