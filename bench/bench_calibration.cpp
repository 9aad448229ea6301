// The voice calibration screen, frame by frame, as a player goes through it: a recorded room
// (white noise at −45 dB on the game's scale) with a hum and a shout plays through the file
// microphone in capture blocks at the frames' pace; the screen measures its three steps, and
// starts over whenever it has a result, so every step's work is in the figures. Each frame is
// drawn as well — the meter's marks and the five-second graph are painted anew every frame.
// Reported: the median and the 99th percentile of the frame times (update and drawing), and how
// many calibrations finished.
#include <benchmark/benchmark.h>

#include <chrono>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/InputDriver.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/voice/VoiceCalibrator.h"
#include "tests/support/RoomRecording.h"

namespace {

using namespace vox;

void BM_CalibrationScreenFrame(benchmark::State& state) {
    testing::Harness h;
    testing::MicrophoneRig mics(h);
    const std::string wav = h.dataDir() + "/room.wav";
    if (!voxtest::writeRoomRecording(
            wav, -45, {{2.6, {}}, {3.0, -25.0f, 220}, {0.6, {}}, {0.8, 0.0f, 330}, {1, {}}})) {
        state.SkipWithError("the recording could not be written");
        return;
    }
    mics.addFile(wav, "Bench mic");
    if (h.loadScene("Calibration")) {
        state.SkipWithError("the Calibration scene did not load");
        return;
    }
    h.step(2);
    auto* screen = h.component<game::VoiceCalibrator>("Calibration");
    if (!screen) {
        state.SkipWithError("no calibration screen");
        return;
    }
    testing::renderFrame(h);  // the pictures and captions are painted once
    int finished = 0;
    if (state.range(0) == 0) {
        // The same screen without its meter and graph: what drawing them costs, by difference.
        h.find("CalibrationMeter")->setActive(false);
        h.find("LevelGraph")->setActive(false);
    }
    std::vector<double> micros, update, draw;
    micros.reserve(size_t(state.max_iterations));
    update.reserve(size_t(state.max_iterations));
    draw.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        if (screen->session().step() != game::CalibrationSession::Step::Noise &&
            screen->session().step() != game::CalibrationSession::Step::Hum &&
            screen->session().step() != game::CalibrationSession::Step::Shout) {
            if (screen->session().result()) ++finished;
            screen->BeginCalibration();
        }
        auto t0 = std::chrono::steady_clock::now();
        h.step();
        auto t1 = std::chrono::steady_clock::now();
        testing::renderFrame(h);
        auto t2 = std::chrono::steady_clock::now();
        micros.push_back(std::chrono::duration<double, std::micro>(t2 - t0).count());
        update.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        draw.push_back(std::chrono::duration<double, std::micro>(t2 - t1).count());
    }
    voxbench::reportFrameTimes(state, micros);
    state.counters["update_median_us"] = voxbench::percentile(update, 0.5);
    state.counters["draw_median_us"] = voxbench::percentile(draw, 0.5);
    state.counters["calibrations"] = finished;
}
BENCHMARK(BM_CalibrationScreenFrame)
    ->ArgName("meterAndGraph")
    ->Arg(1)
    ->Arg(0)
    ->Iterations(3000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
