// Crash rounds for the storage tests: run a writer in a child process, kill it with SIGKILL at a
// random moment, and tell the parent the last value the child reported as written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <random>

namespace voxtest {

// Calls `report(value)` after each value the child knows is written.
using Reporter = std::function<void(int32_t)>;

// Forks; the child runs `writer` until it is killed, at a random moment up to `maxDelayUs`
// microseconds after it started (or, in half the rounds, after its first report). Returns the
// last value the child reported, or nothing when it was killed before its first report.
std::optional<int32_t> killAtRandom(std::mt19937& rng, int maxDelayUs,
                                    const std::function<void(const Reporter&)>& writer);

// How many crash rounds to run: VOX_CRASH_ROUNDS when set, else `fallback`.
int crashRounds(int fallback);

}  // namespace voxtest
