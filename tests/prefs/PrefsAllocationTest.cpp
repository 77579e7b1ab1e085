// The frame path must not allocate: a write to an existing key and every read go through
// string_view lookups. Counted by replacing the global allocator for this test program.
#include <cstdlib>
#include <new>

#include "PrefsFixture.h"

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

namespace cardrive::platform::testing {
namespace {

using AllocationTest = PrefsFixture;

TEST_F(AllocationTest, WritingAndReadingExistingKeysAllocatesNothing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer owns the allocator";
#endif
    PreferencesStore store(Options());
    store.SetFloat("DriveCount", 0.0f);
    store.SetInt("Money", 3000);
    // Longer than the short-string buffer, so building a std::string from it would allocate.
    store.SetInt("CarierMissionResult112", 1);
    const std::string_view distanceKey = "DriveCount";

    tCounting = true;
    for (int frame = 0; frame < 1000; ++frame) {
        store.SetFloat(distanceKey, store.GetFloat(distanceKey, 0.0f) + 0.5f);
        store.SetInt("Money", store.GetInt("Money", 3000) + 1);
        store.SetInt("CarierMissionResult112", store.GetInt("CarierMissionResult112") % 3 + 1);
        (void)store.HasKey("CaseAccess");
        (void)store.GetInt("CaseAccess");
    }
    tCounting = false;
    EXPECT_EQ(tAllocations, 0);
    EXPECT_EQ(store.GetFloat("DriveCount", 0.0f), 500.0f);
}

}  // namespace
}  // namespace cardrive::platform::testing
