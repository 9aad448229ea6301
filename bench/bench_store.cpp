// What the progress store and the text preference file cost: a read from memory (every
// behaviour's start, some every frame), a write through to the file (every coin), opening a
// store with a played-in save (every start of the game), and a flush of PlayerPrefs.txt.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "engine/testing/Harness.h"
#include "game/shell/TextPrefs.h"

using namespace vox;

namespace {

// A save that looks like a player's after some weeks: the keys of every mode and screen.
void fillLikeAPlayer(ProgressStore& store) {
    store.writeInt("Coins", 1234);
    store.writeInt("Gems", 56);
    for (int i = 1; i <= 21; ++i) {
        store.writeInt(" LockSkin" + std::to_string(i), i % 3 == 0 ? i : 0);
        store.writeInt("selectSkin" + std::to_string(i), 4);
    }
    for (int i = 1; i <= 12; ++i) store.writeInt("selectAvatar" + std::to_string(i), 2);
    for (const char* k :
         {"TOPSCORE", "Gols", "Skate", "OpenedBox", "Ads", "HighScore", "clik", "football"})
        store.writeInt(k, 17);
    store.writeFloat("Volume", 0.8f);
    store.writeString("name", "Игрок");
}

struct Folder {
    std::string path = testing::makeTempFolder("voxarcade-bench");
    ~Folder() { std::filesystem::remove_all(path); }
    std::string store() const { return path + "/" + ProgressStore::kFileName; }
};

void BM_CachedRead(benchmark::State& state) {
    Folder dir;
    ProgressStore store(ProgressStoreOptions{dir.store()});
    fillLikeAPlayer(store);
    for (auto _ : state) benchmark::DoNotOptimize(store.readInt(" LockSkin12", 0));
}
BENCHMARK(BM_CachedRead);

void BM_WriteThrough(benchmark::State& state) {
    Folder dir;
    ProgressStore store(ProgressStoreOptions{dir.store()});
    fillLikeAPlayer(store);
    std::vector<double> us;
    us.reserve(1 << 16);
    int32_t coins = 0;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        store.writeInt("Coins", ++coins);  // a new value each time: a real write
        auto t1 = std::chrono::steady_clock::now();
        if (us.size() < us.capacity())
            us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::sort(us.begin(), us.end());
    if (!us.empty()) {
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
    }
}
BENCHMARK(BM_WriteThrough);

// A long session's writes, a coin at a time: the rare slow write is what a player feels as a
// hitch, so the tail is reported (the write log is folded back into the file now and then).
void BM_ThirtyThousandWrites(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Folder dir;
        ProgressStore store(ProgressStoreOptions{dir.store()});
        fillLikeAPlayer(store);
        std::vector<double> us;
        us.reserve(30000);
        state.ResumeTiming();
        for (int32_t coins = 1; coins <= 30000; ++coins) {
            auto t0 = std::chrono::steady_clock::now();
            store.writeInt(coins % 7 == 0 ? "Gems" : "Coins", coins);
            us.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0)
                    .count());
        }
        state.PauseTiming();
        std::sort(us.begin(), us.end());
        state.counters["median_us"] = us[us.size() / 2];
        state.counters["p99_us"] = us[us.size() * 99 / 100];
        state.counters["p999_us"] = us[us.size() * 999 / 1000];
        state.counters["max_us"] = us.back();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ThirtyThousandWrites)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_OpenPlayedStore(benchmark::State& state) {
    Folder dir;
    {
        ProgressStore store(ProgressStoreOptions{dir.store()});
        fillLikeAPlayer(store);
    }
    for (auto _ : state) {
        ProgressStore store(ProgressStoreOptions{dir.store()});
        benchmark::DoNotOptimize(store.readInt("Coins"));
    }
}
BENCHMARK(BM_OpenPlayedStore)->Unit(benchmark::kMicrosecond);

void BM_TextPrefsFlush(benchmark::State& state) {
    Folder dir;
    game::TextPrefs prefs(dir.path);
    prefs.writeFlag("Mute", true);
    prefs.readInt("Score", 0);
    int32_t best = 0;
    for (auto _ : state) {
        prefs.writeInt("ScoreS", ++best);
        if (!prefs.flush()) state.SkipWithError("flush failed");
    }
}
BENCHMARK(BM_TextPrefsFlush)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    log::setEchoLevel(LogLevel::Warning);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
