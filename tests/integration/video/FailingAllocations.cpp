/*
 * Refuses large operator new calls on threads other than the one being spared, by having the
 * replaced operators ask fails() before they reach malloc. The constructor arms this through
 * process-wide atomics and the destructor disarms it. Two instances alive at once would therefore
 * share one threshold, and either destructor would end both.
 */
#include "integration/video/FailingAllocations.h"

#include <atomic>
#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
#define ROULETTE_ALLOCATOR_KEPT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ROULETTE_ALLOCATOR_KEPT 1
#endif
#endif

namespace roulette::test {
namespace {

std::atomic<std::size_t> failFrom{0};  // 0: nothing fails
std::atomic<std::thread::id> spared;
std::atomic<int> refusedCount{0};

bool fails(std::size_t size) {
    const std::size_t from = failFrom.load(std::memory_order_relaxed);
    // With a threshold of 262144, a worker's request for 307200 bytes is refused and one for
    // 262143 passes.
    if (from == 0 || size < from || std::this_thread::get_id() == spared.load()) {
        return false;
    }
    ++refusedCount;
    return true;
}

}  // namespace

FailingAllocations::FailingAllocations(std::size_t bytes) {
    spared = std::this_thread::get_id();
    refusedCount = 0;
    // Set last because a nonzero threshold switches refusal on: a refusal counted before the reset
    // above would be lost.
    failFrom = bytes;
}

FailingAllocations::~FailingAllocations() {
    failFrom = 0;
}

bool FailingAllocations::available() {
#ifdef ROULETTE_ALLOCATOR_KEPT
    return false;
#else
    return true;
#endif
}

int FailingAllocations::refused() {
    return refusedCount;
}

}  // namespace roulette::test

#ifndef ROULETTE_ALLOCATOR_KEPT
// The replaceable allocation functions of the test binary; operator new[] and delete[] come to
// these by default.
void* operator new(std::size_t size) {
    if (!roulette::test::fails(size)) {
        // malloc(0) may return null, which would pass for a lack of memory, so an empty request
        // takes one byte.
        if (void* block = std::malloc(size == 0 ? 1 : size)) {
            return block;
        }
    }
    throw std::bad_alloc();
}

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return roulette::test::fails(size) ? nullptr : std::malloc(size == 0 ? 1 : size);
}

void operator delete(void* block) noexcept {
    std::free(block);
}

void operator delete(void* block, std::size_t) noexcept {
    std::free(block);
}

void operator delete(void* block, const std::nothrow_t&) noexcept {
    std::free(block);
}
#endif
