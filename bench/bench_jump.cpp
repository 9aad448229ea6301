// One headless frame of the voice jump scene while a voice plays it: the microphone pulled, the
// level analysed, the physics stepped and every behaviour of the course run, as in play. The
// voice hums along and shouts at the edges, so the course keeps moving, stages keep coming and
// runs end and start again. Reported: the median and the 99th percentile of the frame times.
// And the same scene in a two-hour endless run: frame cost and memory at 10 min and at 2 h.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "bench/support/FrameTimes.h"
#include "engine/physics/Body.h"
#include "engine/testing/Harness.h"
#include "engine/testing/MicrophoneRig.h"
#include "game/GameTypes.h"
#include "game/modes/jump/GameManager.h"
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

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

// Two hours of an endless run along the shipped course: the character is carried to the right
// at a walk (kinematic, so nothing ends the run) while every behaviour of the scene plays. The
// frame cost and the memory at ten minutes and at two hours must be the same: stages behind
// the character go back to the pool instead of piling up.
void BM_JumpEndlessRunTwoHours(benchmark::State& state) {
    for (auto _ : state) {
        testing::Harness h;
        testing::MicrophoneRig mics(h);
        mics.add("Bench mic").silence();
        if (h.loadScene("Game")) {
            state.SkipWithError("the Game scene did not load");
            return;
        }
        Object* player = h.find("PlayerSprite");
        auto* jumper = player->get<game::VoiceJump>();
        h.stepUntil([&] { return !jumper->isDead && jumper->isGrounded; }, 3.0);
        Body* body = player->get<Body>();
        body->setKinematic(true);
        body->setVelocity({4, 0});
        // The median frame over the minute before each mark.
        auto minuteBefore = [&](double mark, const char* name) {
            while (h.time().time < mark - 60) h.step();
            std::vector<double> micros;
            while (h.time().time < mark) {
                auto t0 = std::chrono::steady_clock::now();
                h.step();
                micros.push_back(
                    std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                        .count());
            }
            state.counters[std::string(name) + "_median_us"] = voxbench::percentile(micros, 0.5);
            state.counters[std::string(name) + "_p99_us"] = voxbench::percentile(micros, 0.99);
            state.counters[std::string(name) + "_rss_kb"] = double(residentKb());
            state.counters[std::string(name) + "_objects"] = double(h.world().objectCount());
            if (auto* run = game::GameManager::_instance.get())
                state.counters[std::string(name) + "_stage_copies"] =
                    double(run->m_stageSpawnPool.size());
        };
        minuteBefore(600, "at_10min");
        minuteBefore(7200, "at_2h");
        state.counters["distance"] = player->position().x;
    }
}
BENCHMARK(BM_JumpEndlessRunTwoHours)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

VOX_GAME_BENCHMARK_MAIN()
