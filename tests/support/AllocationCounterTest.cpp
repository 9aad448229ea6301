// The counting allocator sees every form of new, so "allocates nothing" cannot be dodged by an
// aligned or nothrow allocation.
#include <gtest/gtest.h>

#include <memory>
#include <new>

#include "tests/support/AllocationCounter.h"

namespace {

struct alignas(64) Wide {
    float lanes[16];
};

// Stored where the optimiser must assume it is read, so no new-delete pair is folded away.
void* volatile sink = nullptr;
template <class T>
T* kept(T* p) {
    sink = p;
    return p;
}

TEST(AllocationCounterTest, EveryFormOfNewIsCounted) {
    struct Case {
        const char* form;
        void (*run)();
    };
    const Case cases[] = {
        {"new", [] { delete kept(new int(1)); }},
        {"new[]", [] { delete[] kept(new int[4]); }},
        {"nothrow new", [] { delete kept(new (std::nothrow) int(1)); }},
        {"nothrow new[]", [] { delete[] kept(new (std::nothrow) int[4]); }},
        {"aligned new", [] { delete kept(new Wide{}); }},
        {"aligned new[]", [] { delete[] kept(new Wide[2]); }},
        {"aligned nothrow new", [] { delete kept(new (std::nothrow) Wide{}); }},
        {"aligned nothrow new[]", [] { delete[] kept(new (std::nothrow) Wide[2]); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.form);
        voxtest::startCountingAllocations();
        c.run();
        EXPECT_EQ(voxtest::stopCountingAllocations(), 1);
    }
}

TEST(AllocationCounterTest, AlignedAllocationsAreAligned) {
    auto w = std::make_unique<Wide[]>(3);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(w.get()) % 64, 0u);
}

}  // namespace
