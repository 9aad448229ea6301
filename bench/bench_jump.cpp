// One headless frame of the voice jump scene while a voice plays it: the microphone pulled, the
// level analysed, the physics stepped and every behaviour of the course run, as in play. The
// voice hums along and shouts at the edges, so the course keeps moving, stages keep coming and
// runs end and start again. Reported: the median and the 99th percentile of the frame times.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/GameTypes.h"
#include "game/modes/jump/VoiceJump.h"

namespace {

using namespace vox;

float amplitudeFor(float db) {
    return 0.1f * std::pow(10.0f, db / 20) * std::numbers::sqrt2_v<float>;
}

// The voice of a player watching the screen: a hum, and a short shout when the ground ahead
// ends or spikes come close.
struct Voice {
    SyntheticMicrophone& mic;
    double shoutUntil = -1;

    void listen(testing::Harness& h) {
        Object* player = h.find("PlayerSprite");
        auto* jumper = player ? player->get<game::VoiceJump>() : nullptr;
        if (!jumper) return;
        float x = player->position().x;
        float edge = 1e9f;
        if (Object* row = h.find("AllPlatforms"))
            for (const ObjectHandle& c : row->children())
                if (Object* p = c.get(); p && p->activeInHierarchy()) {
                    float half = p->lossyScale().x / 2, px = p->position().x;
                    if (x >= px - half - 0.3f && x <= px + half + 0.3f) edge = px + half;
                }
        if (Object* spikes = h.find("Spikes"))
            if (float s = spikes->position().x - 0.8f; s > x) edge = std::min(edge, s);
        double t = h.time().time;
        if (jumper->isGrounded && edge - x < 0.8f && t > shoutUntil + 0.3) shoutUntil = t + 0.2;
        mic.sine(amplitudeFor(t < shoutUntil ? 0.0f : -25.0f), t < shoutUntil ? 330.0f : 220.0f);
    }
};

void BM_JumpSceneFrameWithVoice(benchmark::State& state) {
    testing::Harness h;
    testing::MicrophoneRig mics(h);
    Voice voice{mics.add("Bench mic")};
    if (h.loadScene("Game")) {
        state.SkipWithError("the Game scene did not load");
        return;
    }
    for (int i = 0; i < 120; ++i) {  // past the start-up reset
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
}
BENCHMARK(BM_JumpSceneFrameWithVoice)->Iterations(6000)->Unit(benchmark::kMicrosecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
