// One headless frame of the voice runner scene while a voice plays it: the microphone pulled,
// the runner's loudness measured, the physics stepped, the course laid out ahead and every
// behaviour of the scene run, as in play. The voice hums to run and shouts just before each
// edge, so the runner keeps going, pieces keep coming round and points keep counting; a run
// that ends reloads the scene as in play. Reported: the median and the 99th percentile of the
// frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <numbers>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/physics/Body.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/GameTypes.h"
#include "game/modes/runner/RunnerCourse.h"
#include "game/modes/runner/SoundSC.h"

namespace {

using namespace vox;

// The sine amplitude whose mean magnitude times the runner's sensitivity is `loudness`.
float amplitudeFor(float loudness, float sensitivity) {
    return loudness / sensitivity * std::numbers::pi_v<float> / 2;
}

// The voice of a player watching the screen: a hum between the thresholds, and a short shout a
// little above the jumping threshold when the ground ahead ends.
struct Voice {
    SyntheticMicrophone& mic;
    double shoutUntil = -1;
    int points = 0;

    void listen(testing::Harness& h) {
        Object* player = h.find("PlayerSprite");
        auto* runner = player ? player->get<game::SoundSC>() : nullptr;
        auto* course = h.component<game::RunnerCourse>("Course");
        if (!runner || !course) return;
        points = std::max(points, runner->currentScore());
        const float x = player->position().x;
        float edge = 1e9f;
        for (const auto& p : course->pieces())
            if (p.right > x) edge = std::min(edge, p.right);
        const double t = h.time().time;
        const bool grounded = player->get<Body>()->velocity().y == 0;
        if (grounded && edge - x < 0.5f && t > shoutUntil + 0.3) shoutUntil = t + 0.12;
        const game::SoundSC::Thresholds th = runner->thresholds();
        const float loudness = t < shoutUntil ? th.jump * 1.15f : (th.walk + th.jump) / 2;
        mic.sine(amplitudeFor(loudness, runner->sensitivity), t < shoutUntil ? 330.0f : 220.0f);
    }
};

void BM_RunnerSceneFrameWithVoice(benchmark::State& state) {
    testing::Harness h;
    testing::MicrophoneRig mics(h);
    Voice voice{mics.add("Bench mic")};
    if (h.loadScene("GameScene")) {
        state.SkipWithError("the GameScene scene did not load");
        return;
    }
    for (int i = 0; i < 60; ++i) {  // past the start-up: services answered, microphone heard
        voice.listen(h);
        h.step();
    }
    float furthest = -1e9f;
    std::vector<double> micros;
    micros.reserve(size_t(state.max_iterations));
    for (auto _ : state) {
        voice.listen(h);
        auto t0 = std::chrono::steady_clock::now();
        h.step();
        micros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                .count());
        if (Object* p = h.find("PlayerSprite")) furthest = std::max(furthest, p->position().x);
    }
    voxbench::reportFrameTimes(state, micros);
    state.counters["objects"] = double(h.world().objectCount());
    state.counters["furthest_x"] = furthest;
    state.counters["points"] = voice.points;
}
BENCHMARK(BM_RunnerSceneFrameWithVoice)->Iterations(6000)->Unit(benchmark::kMicrosecond);

// The frame in which the runner starts its microphone afresh, 300 s into a run: the new 300 s
// clip taken, the old one (full of five minutes of sound) let go. Each iteration plays the five
// minutes first, with a steady voice on the microphone and the runner standing still.
void BM_RunnerMicrophoneRestartFrame(benchmark::State& state) {
    std::vector<double> millis;
    for (auto _ : state) {
        state.PauseTiming();
        testing::Harness h;
        testing::MicrophoneRig mics(h);
        SyntheticMicrophone& mic = mics.add("Bench mic");
        mic.sine(0.1f, 220);
        if (h.loadScene("GameScene")) {
            state.SkipWithError("the GameScene scene did not load");
            return;
        }
        h.step();
        // Deaf, the runner stands on the first piece for the five minutes; the voice still
        // fills the recording.
        h.find("PlayerSprite")->get<game::SoundSC>()->sensitivity = 0;
        h.stepSeconds(game::SoundSC::kRestartSeconds - 0.1);
        double worst = 0;
        for (int i = 0; i < 12; ++i) {  // the restart falls in one of these frames
            auto t0 = std::chrono::steady_clock::now();
            h.step();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(
                                        std::chrono::steady_clock::now() - t0)
                                        .count());
        }
        millis.push_back(worst);
        if (mic.opens() != 2) {
            state.SkipWithError("the microphone was not started afresh exactly once");
            return;
        }
        state.ResumeTiming();
    }
    state.counters["restart_frame_ms"] = voxbench::percentile(millis, 0.5);
    state.counters["worst_ms"] = voxbench::percentile(millis, 1.0);
}
BENCHMARK(BM_RunnerMicrophoneRestartFrame)->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
