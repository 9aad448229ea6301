// Ranges drawn the way the game expects: integers exclude the upper bound, floats include it.
#include "engine/core/Random.h"

namespace vox {

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    uint64_t span = uint64_t(int64_t(hi) - int64_t(lo));
    // Rejection keeps every value equally likely.
    uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    uint64_t r;
    do r = gen_(); while (r >= limit);
    return int(int64_t(lo) + int64_t(r % span));
}

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // 24 random bits over [0, 2^24] so both ends are reachable.
    uint64_t r = gen_() % ((1u << 24) + 1);
    float t = float(double(r) / double(1u << 24));
    float v = lo + (hi - lo) * t;
    return v > hi ? hi : v;
}

Random& random() {
    static Random r(1);
    return r;
}

}  // namespace vox
