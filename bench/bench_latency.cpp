// From a shout's first sample to the jump: how long the voice takes to move the character. A
// microphone on its own block clock (the way a sound card fills SDL's capture queue) plays
// silence, then a shout, into the shipped Game scene; the real engine frame pulls it, follows it
// into the tap, analyses it and steps the physics, and the time of the first physics step that
// pushes the character up is taken against the time the shout's first sample was captured. Each
// onset falls at a random sample, so at a random phase of the device's blocks and of the frames.
//
// By default the clock is simulated: it stands at each frame's start as a 60 (or 30) fps display
// would put it, and moves on by the real time the frame took up to each physics step, so the
// figures are those of a real-time run without waiting for one. `--realtime` runs the same stream
// at wall-clock pace instead (frames paced like the window loop), and `--onsets=N` sets the count.
// The rows "with processing" store a calibration made with the hum detector first, so the voice
// also passes the calibrated voice processing (noise suppression and the detector) every frame;
// its thresholds are the uncalibrated ones (jump from −15 dB), so the figures compare.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioModule.h"
#include "engine/audio/Microphones.h"
#include "engine/audio/SdlMicrophone.h"
#include "engine/core/Module.h"
#include "engine/physics/Body.h"
#include "engine/testing/ClockedMicrophone.h"
#include "engine/testing/Harness.h"
#include "game/GameTypes.h"
#include "game/modes/jump/VoiceJump.h"
#include "game/voice/VoiceCalibration.h"

namespace {

using namespace vox;
using Steady = std::chrono::steady_clock;

struct RunOptions {
    bool realtime = false;
    int onsets = 200;
    uint32_t seed = 7;
} g_options;

double seconds(Steady::time_point t) {
    return std::chrono::duration<double>(t.time_since_epoch()).count();
}

// A voiced shout: a 300 Hz fundamental and two harmonics, scaled so that the analyser reads `db`
// (0 dB is an RMS of 0.1). A period of 147 samples keeps the 1024-sample RMS steady.
std::vector<float> shoutAt(float db, int rate) {
    std::vector<float> s(static_cast<size_t>(rate));
    const double hz = 300;
    for (size_t i = 0; i < s.size(); ++i) {
        double ph = 2 * 3.141592653589793 * hz * double(i) / rate;
        s[i] = float(std::sin(ph) + 0.5 * std::sin(2 * ph) + 0.25 * std::sin(3 * ph));
    }
    double sum = 0;
    for (float v : s) sum += double(v) * v;
    const double gain = 0.1 * std::pow(10.0, db / 20) / std::sqrt(sum / double(s.size()));
    for (float& v : s) v = float(v * gain);
    return s;
}

// The clock the device and the probe read: the wall clock, or the simulated one.
struct BenchClock {
    bool real = false;
    double frameStart = 0;           // simulated: the clock at this frame's start
    Steady::time_point steadyStart;  // when this frame really began
    double now() const {
        if (real) return seconds(Steady::now());
        return frameStart + std::chrono::duration<double>(Steady::now() - steadyStart).count();
    }
};

// Takes the time and the character's vertical speed after every physics step. Added after the
// physics module, so its fixed step runs once the step is done.
class StepProbe : public Module {
  public:
    struct Step {
        double at;
        float vy;
    };
    explicit StepProbe(const BenchClock& clock) : clock_(clock) {}
    void fixedStep(Engine& e) override {
        Object* p = e.world().find("PlayerSprite");
        Body* b = p ? p->get<Body>() : nullptr;
        steps.push_back({clock_.now(), b ? b->velocity().y : 0.0f});
    }
    std::vector<Step> steps;

  private:
    const BenchClock& clock_;
};

struct Figures {
    std::vector<double> ms;
    int missed = 0, early = 0;
    double mean() const {
        return ms.empty() ? 0 : std::accumulate(ms.begin(), ms.end(), 0.0) / double(ms.size());
    }
    double median() const {
        if (ms.empty()) return 0;
        std::vector<double> v = ms;
        std::sort(v.begin(), v.end());
        size_t n = v.size();
        return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// One stream of onsets at `fps`: the shout is `overThreshold` dB above the jump threshold, or a
// plain 0 dB shout when that is negative.
Figures measure(int fps, float overThreshold, bool processing, std::string& error) {
    Figures f;
    testing::Harness h;
    if (processing) game::VoiceCalibration{-60, -30, 0, 0.1f, 0.9f}.save(h.engine());
    BenchClock clock;
    clock.real = g_options.realtime;
    clock.steadyStart = Steady::now();
    std::mt19937 rng(g_options.seed + uint32_t(fps) * 31 + uint32_t(overThreshold + 1));
    std::uniform_real_distribution<double> unit(0.0, 1.0);

    auto mic = std::make_shared<testing::ClockedMicrophone>(
        "Bench mic", [&clock] { return clock.now(); }, SdlMicrophone::kBlock, unit(rng));
    h.engine().module<AudioModule>()->microphones().addDevice(mic);
    if (h.loadScene("Game")) {
        error = "the Game scene did not load";
        return f;
    }
    auto* probe = h.engine().addModule(std::make_unique<StepProbe>(clock));
    // Measured frames jitter, as in the window loop.
    if (clock.real) h.time().stepSlack = Time::kWindowStepSlack;
    const double dt = 1.0 / fps;
    bool shoutSet = false, armed = false;
    double quiet = 0, restarting = 0;
    float lastVy = 0;
    int64_t onset = 0;
    Steady::time_point due = Steady::now(), last = due;
    const double limit = 6.0 * g_options.onsets + 10;
    for (int64_t frame = 0; int(f.ms.size()) < g_options.onsets; ++frame) {
        clock.steadyStart = Steady::now();
        clock.frameStart = double(frame) * dt;
        double frameDt = dt;
        if (clock.real) {
            frameDt =
                frame == 0 ? dt : std::chrono::duration<double>(clock.steadyStart - last).count();
            last = clock.steadyStart;
        }
        probe->steps.clear();
        h.engine().frame(frameDt);

        game::VoiceJump* jumper = game::VoiceJump::_instance.get();
        Object* player = h.find("PlayerSprite");
        if (jumper && !shoutSet) {
            if (processing && !jumper->listensForHum()) {
                error = "the calibration did not switch the processing on";
                return f;
            }
            const float db = overThreshold < 0 ? 0.0f : jumper->dbValJumpRange + overThreshold;
            mic->setSound(shoutAt(db, AudioModule::kOutputRate));
            shoutSet = true;
        }
        bool still = true;
        for (const StepProbe::Step& s : probe->steps) {
            if (armed && s.vy - lastVy > 3) {
                // The push off the ground: this is the step that applied the jump force.
                if (mic->delivered() <= onset) {
                    ++f.early;
                } else {
                    f.ms.push_back((s.at - mic->sampleTime(onset)) * 1000);
                }
                mic->stopSound(mic->delivered());
                armed = false;
            }
            still = still && std::fabs(s.vy) < 0.05f;
            lastVy = s.vy;
        }
        if (armed && clock.now() - mic->sampleTime(onset) > 1.0) {
            ++f.missed;
            mic->stopSound(mic->delivered());
            armed = false;
        }
        const bool ready = jumper && player && !jumper->isDead && jumper->isGrounded && still;
        if (restarting > 0) {
            restarting -= dt;  // the start-up reset takes 1.5 s
            quiet = 0;
        } else {
            quiet = ready && !armed ? quiet + dt : 0;
        }
        if (quiet > 0.25) {
            quiet = 0;
            if (player->position().x > jumper->startPos.x + 2.5f) {
                // A shout near the threshold walks as well: back to the start now and then.
                jumper->RestartGame();
                restarting = 1.6;
            } else {
                onset = mic->capturedBy(clock.now()) +
                        int64_t((0.03 + 0.2 * unit(rng)) * AudioModule::kOutputRate);
                mic->startSound(onset);
                armed = true;
            }
        }
        if (clock.frameStart > limit) {
            error =
                "the character stopped answering after " + std::to_string(f.ms.size()) + " onsets";
            break;
        }
        if (clock.real) {
            due += std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(dt));
            std::this_thread::sleep_until(due);
        }
    }
    return f;
}

void BM_ShoutToJump(benchmark::State& state) {
    const int fps = int(state.range(0));
    const float over = state.range(1) < 0 ? -1.0f : float(state.range(1));
    const bool processing = state.range(2) != 0;
    Figures f;
    std::string error;
    for (auto _ : state) f = measure(fps, over, processing, error);
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::printf(
        "%d fps, %s shout, %s clock, %d-sample blocks%s: %zu onsets, mean %.1f ms, "
        "median %.1f ms, worst %.1f ms (missed %d, early %d)\n",
        fps, over < 0 ? "0 dB" : "threshold + 3 dB", g_options.realtime ? "wall" : "simulated",
        SdlMicrophone::kBlock, processing ? ", with processing" : "", f.ms.size(), f.mean(),
        f.median(), f.worst(), f.missed, f.early);
    state.counters["onsets"] = double(f.ms.size());
    state.counters["mean_ms"] = f.mean();
    state.counters["median_ms"] = f.median();
    state.counters["worst_ms"] = f.worst();
    state.counters["missed"] = f.missed;
}
BENCHMARK(BM_ShoutToJump)
    ->ArgNames({"fps", "over_threshold_db", "processing"})
    ->Args({60, -1, 0})
    ->Args({60, 3, 0})
    ->Args({30, -1, 0})
    ->Args({30, 3, 0})
    ->Args({60, -1, 1})
    ->Args({60, 3, 1})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kSecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--realtime") == 0) {
            g_options.realtime = true;
        } else if (std::strncmp(argv[i], "--onsets=", 9) == 0) {
            g_options.onsets = std::max(1, std::atoi(argv[i] + 9));
        } else {
            rest.push_back(argv[i]);
        }
    }
    int n = int(rest.size());
    game::registerGameTypes();
    benchmark::Initialize(&n, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
