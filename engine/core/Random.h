// The engine's one source of random numbers, seedable so that a run can be repeated.
#pragma once

#include <cstdint>
#include <random>

namespace vox {

class Random {
public:
    explicit Random(uint64_t seed = 1) : gen_(seed) {}
    void seed(uint64_t s) { gen_.seed(s); }
    // An integer from lo (included) to hi (excluded); lo when the range is empty.
    int range(int lo, int hi);
    // A float from lo to hi, both included.
    float range(float lo, float hi);
    // A float from 0 to 1, both included.
    float value() { return range(0.0f, 1.0f); }
    std::mt19937_64& generator() { return gen_; }

private:
    std::mt19937_64 gen_;
};

// The engine's shared source (reseeded by the engine at start).
Random& random();

}  // namespace vox
