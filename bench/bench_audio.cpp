// Audio figures: spectra of 1024 and 8192 bins, a 1024-sample tap read, one mixer frame with 16
// playing sources, and how long a step in the microphone signal takes to show in a tap's level.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/MicrophoneDevice.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SampleTap.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/audio/Spectrum.h"
#include "engine/core/World.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"

namespace {

using namespace vox;

SampleTap noisyTap() {
    SampleTap tap;
    std::vector<float> v(SampleTap::kCapacity);
    uint32_t x = 1;
    for (float& s : v) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        s = float(x) / 4294967295.0f - 0.5f;
    }
    tap.write(v.data(), nullptr, int(v.size()));
    return tap;
}

void Spectrum(benchmark::State& state) {
    const int bins = int(state.range(0));
    const auto window = SpectrumWindow(state.range(1));
    SampleTap tap = noisyTap();
    vox::Spectrum spectrum;
    std::vector<float> out(static_cast<size_t>(bins));
    spectrum.compute(tap, 0, out, window);  // plans the size
    for (auto _ : state) {
        spectrum.compute(tap, 0, out, window);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(Spectrum)
    ->ArgNames({"bins", "window"})
    ->Args({1024, int(SpectrumWindow::Rectangular)})
    ->Args({1024, int(SpectrumWindow::BlackmanHarris)})
    ->Args({8192, int(SpectrumWindow::Rectangular)})
    ->Args({8192, int(SpectrumWindow::BlackmanHarris)})
    ->Unit(benchmark::kMicrosecond);

void TapRead1024(benchmark::State& state) {
    SampleTap tap = noisyTap();
    std::vector<float> out(1024);
    for (auto _ : state) {
        tap.latest(out, 0);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(TapRead1024)->Unit(benchmark::kNanosecond);

void MixerFrame16Sources(benchmark::State& state) {
    testing::Harness h;
    const char* clips[] = {"menuMusic",  "jumpMusic", "runnerMusic", "footballMusic",
                           "skateMusic", "whistle",   "coin",        "splash",
                           "goal",       "crossbar",  "matchLost",   "fall",
                           "gem",        "record",    "purchase",    "gameOver"};
    for (const char* c : clips) {
        auto* s = h.world().create(c)->add<SoundSource>();
        s->setClipName(c);
        s->setLoop(true);
        s->setVolume(0.3f);
        s->play();
    }
    Mixer& mixer = h.engine().module<AudioModule>()->mixer();
    for (auto _ : state) benchmark::DoNotOptimize(mixer.mix(735).data());  // one frame at 60 fps
    state.counters["sources"] = double(mixer.sourceCount());
}
BENCHMARK(MixerFrame16Sources)->Unit(benchmark::kMicrosecond);

// A step from silence to a tone at a known sample of the microphone; the figure is how long after
// that sample a behaviour reading the tap first sees an RMS over 1024 samples above half the
// tone's. Averaged over step positions spread across a frame and a capture block.
void MicrophoneToTapLatency(benchmark::State& state) {
    const float amplitude = 0.5f, hz = 440;
    const double threshold = 0.5 * amplitude / std::sqrt(2.0);
    double total = 0, worst = 0;
    int runs = 0;
    for (auto _ : state) {
        testing::Harness h;
        testing::MicrophoneRig rig(h);
        auto& mic = rig.add("Desk");
        const int64_t stepAt = 44100 / 2 + int64_t(runs * 37 % 1024);
        mic.step(stepAt, amplitude, hz);
        Object* o = h.world().create("Listener");
        auto* src = o->add<SoundSource>();
        src->setClip(
            h.engine().module<AudioModule>()->microphones().startRecording("", true, 10, 44100));
        src->play();
        std::vector<float> buf(1024);
        for (int frame = 1; frame < 600; ++frame) {
            h.step();  // the tap as this frame's behaviours read it
            src->outputSamples(buf);
            double sum = 0;
            for (float s : buf) sum += double(s) * s;
            if (std::sqrt(sum / 1024) > threshold) {
                double ms = (double(frame) / 60.0 - double(stepAt) / 44100.0) * 1000.0;
                total += ms;
                worst = std::max(worst, ms);
                break;
            }
        }
        ++runs;
    }
    state.counters["mean_ms"] = total / runs;
    state.counters["worst_ms"] = worst;
    state.counters["frame_plus_block_ms"] =
        1000.0 / 60.0 + 1000.0 * MicrophoneDevice::kCaptureBlock / 44100.0;
}
BENCHMARK(MicrophoneToTapLatency)->Iterations(64)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
