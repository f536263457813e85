#pragma once

#include <cstddef>
#include <thread>

namespace roulette::test {

// While one lives, every operator new of at least `bytes` on a thread other than the one that
// made it throws std::bad_alloc, as it would in a process short of memory: a worker thread's
// large allocations fail and the test's own thread goes on. Not where AddressSanitizer keeps
// the allocator (available() is false there).
class FailingAllocations {
public:
    explicit FailingAllocations(std::size_t bytes);
    FailingAllocations(const FailingAllocations&) = delete;
    FailingAllocations& operator=(const FailingAllocations&) = delete;
    ~FailingAllocations();

    [[nodiscard]] static bool available();
    // Allocations refused so far by this one.
    [[nodiscard]] static int refused();
};

}  // namespace roulette::test
