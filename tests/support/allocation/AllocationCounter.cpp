#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace {
thread_local bool tCounting = false;
thread_local int tAllocations = 0;
}  // namespace

#if !defined(__SANITIZE_ADDRESS__)
// Our new is malloc, so free is the matching release; the compiler cannot see that pairing.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    if (tCounting) ++tAllocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
#endif

namespace cardrive::testing {

bool AllocationCounter::Available() {
#if defined(__SANITIZE_ADDRESS__)
    return false;
#else
    return true;
#endif
}

void AllocationCounter::Start() {
    tAllocations = 0;
    tCounting = true;
}

int AllocationCounter::Stop() {
    tCounting = false;
    return tAllocations;
}

}  // namespace cardrive::testing
