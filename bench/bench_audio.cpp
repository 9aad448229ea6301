// Audio figures: spectra of 1024 and 8192 bins, a 1024-sample tap read, one mixer frame with 16
// playing sources, and how long a step in the microphone's sound takes to show in a tap's level
// through SDL's capture at the pace of the clock.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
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

// The real capture path at real-time pace: SDL's file-backed capture driver plays a recording
// (silence, then a tone from a known sample) as the machine's microphone, delivered block by
// block by SDL's own audio thread as a sound card would; the game records it into a clip, a
// source follows the recording, and frames run at 60 per second of the clock. Measured, on the
// clock: how often a frame pulls new samples in, and the time from the frame that pulls the
// tone's first sample in until the first frame whose tap reads an RMS over 1024 samples above
// half the tone's. Before that pull a sound waits in SDL: up to one capture block in the device
// and up to one pull interval in the queue.
void MicrophoneToTapLatency(benchmark::State& state) {
    const int rate = 44100;
    const float amplitude = 0.5f, hz = 440;
    const double threshold = 0.5 * amplitude / std::sqrt(2.0);
    std::vector<double> lags, intervals;
    int runs = 0;
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) {
        return std::chrono::duration<double, std::milli>(d).count();
    };
    for (auto _ : state) {
        const int64_t stepAt = rate / 2 + int64_t(runs * 37 % 1024);
        std::vector<float> recording(size_t(rate) * 3, 0.0f);
        for (size_t i = size_t(stepAt); i < recording.size(); ++i)
            recording[i] =
                amplitude * float(std::sin(2 * 3.14159265358979 * hz * double(i) / rate));
        std::string file =
            (std::filesystem::temp_directory_path() / "voxarcade-capture.raw").string();
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(recording.data()),
                   std::streamsize(recording.size() * sizeof(float)));
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILEIN", file.c_str(), 1);
        setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);

        testing::HarnessOptions o;
        o.systemMicrophones = true;
        testing::Harness h(o);
        Microphones& mics = h.engine().module<AudioModule>()->microphones();
        if (mics.deviceNames().empty()) {
            state.SkipWithError("SDL's disk capture driver gives no microphone");
            return;
        }
        const std::string device = mics.deviceNames().front();
        auto* src = h.world().create("Listener")->add<SoundSource>();
        src->setClip(mics.startRecording(device, true, 10, rate));
        src->play();
        std::vector<float> buf(1024);
        auto last = Clock::now();
        std::optional<Clock::time_point> arrived, lastBlock;
        int lastPos = 0;
        for (int frame = 0; frame < 240; ++frame) {
            std::this_thread::sleep_until(last + std::chrono::microseconds(16667));
            auto now = Clock::now();
            h.engine().frame(std::chrono::duration<double>(now - last).count());
            last = now;
            int pos = mics.recordPosition(device);
            if (pos != lastPos) {
                if (lastBlock) intervals.push_back(ms(now - *lastBlock));
                lastBlock = now;
            }
            lastPos = pos;
            if (!arrived && pos > stepAt) arrived = now;
            src->outputSamples(buf);
            double sum = 0;
            for (float s : buf) sum += double(s) * s;
            if (arrived && std::sqrt(sum / 1024) > threshold) {
                lags.push_back(ms(Clock::now() - *arrived));
                break;
            }
        }
        std::filesystem::remove(file);
        ++runs;
    }
    if (lags.empty()) {
        state.SkipWithError("the tone never reached the tap");
        return;
    }
    auto mean = [](const std::vector<double>& v) {
        double sum = 0;
        for (double x : v) sum += x;
        return v.empty() ? 0.0 : sum / double(v.size());
    };
    std::sort(lags.begin(), lags.end());
    state.counters["arrival_to_tap_mean_ms"] = mean(lags);
    state.counters["arrival_to_tap_worst_ms"] = lags.back();
    state.counters["pull_interval_ms"] = mean(intervals);
    state.counters["heard"] = double(lags.size()) / runs;
}
BENCHMARK(MicrophoneToTapLatency)->Iterations(16)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
