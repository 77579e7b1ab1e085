#pragma once

namespace cardrive::testing {

// Counts the calling thread's C++ heap allocations between Start and Stop. Only test programs
// linked with `test_allocation_counter` replace the global allocator; under the sanitizer
// nothing is replaced and Available is false, so those tests skip themselves.
class AllocationCounter {
  public:
    static bool Available();
    static void Start();
    static int Stop();  // allocations since Start
};

}  // namespace cardrive::testing
