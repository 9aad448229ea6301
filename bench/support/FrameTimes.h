// What the frame benchmarks share: percentiles of measured frame times, reported as the
// benchmark's "median_us" and "p99_us" counters, and a main that registers the game's types.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "game/GameTypes.h"

namespace voxbench {

// The value at fraction `p` (0 … 1) of the sorted samples; the largest for p = 1.
inline double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, size_t(p * double(v.size())))];
}

// Sets "median_us" and "p99_us" from frame times in microseconds.
inline void reportFrameTimes(benchmark::State& state, const std::vector<double>& micros) {
    state.counters["median_us"] = percentile(micros, 0.5);
    state.counters["p99_us"] = percentile(micros, 0.99);
}

}  // namespace voxbench

// The main of a benchmark that drives the shipped game: its types registered, then the runs.
#define VOX_GAME_BENCHMARK_MAIN()            \
    int main(int argc, char** argv) {        \
        game::registerGameTypes();           \
        benchmark::Initialize(&argc, argv);  \
        benchmark::RunSpecifiedBenchmarks(); \
        benchmark::Shutdown();               \
        return 0;                            \
    }
