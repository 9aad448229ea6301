// The test binary's (and the voice benchmark's) operator new and delete, with an allocation
// counter that tests switch on. Every form is replaced (plain, array, nothrow, aligned, sized):
// a form left to the library would allocate uncounted, and memory from one family freed by the
// other is a mismatch that AddressSanitizer rightly stops on.
#include "tests/support/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<bool> g_counting{false};
std::atomic<long> g_allocations{0};

void count() {
    if (g_counting.load(std::memory_order_relaxed))
        g_allocations.fetch_add(1, std::memory_order_relaxed);
}

void* allocate(std::size_t n) noexcept {
    count();
    return std::malloc(n ? n : 1);
}

void* allocateAligned(std::size_t n, std::align_val_t al) noexcept {
    count();
    std::size_t a = static_cast<std::size_t>(al);
    if (a < sizeof(void*)) a = sizeof(void*);
    // aligned_alloc wants a size that is a multiple of the alignment.
    std::size_t rounded = ((n ? n : 1) + a - 1) / a * a;
    return std::aligned_alloc(a, rounded);
}

void* orThrow(void* p) {
    if (!p) throw std::bad_alloc();
    return p;
}
}  // namespace

void* operator new(std::size_t n) {
    return orThrow(allocate(n));
}
void* operator new[](std::size_t n) {
    return orThrow(allocate(n));
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return allocate(n);
}
void* operator new(std::size_t n, std::align_val_t al) {
    return orThrow(allocateAligned(n, al));
}
void* operator new[](std::size_t n, std::align_val_t al) {
    return orThrow(allocateAligned(n, al));
}
void* operator new(std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return allocateAligned(n, al);
}
void* operator new[](std::size_t n, std::align_val_t al, const std::nothrow_t&) noexcept {
    return allocateAligned(n, al);
}

// Both families come from malloc, so every delete is a free.
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}

namespace voxtest {

void startCountingAllocations() {
    g_allocations = 0;
    g_counting = true;
}

long stopCountingAllocations() {
    g_counting = false;
    return g_allocations.load();
}

long countedAllocations() { return g_allocations.load(); }

}  // namespace voxtest
