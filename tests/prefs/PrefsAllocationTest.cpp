// The frame path must not allocate: a write to an existing key and every read go through
// string_view lookups. Counted by replacing the global allocator for this test program.

#include "PrefsFixture.h"
#include "support/AllocationCounter.h"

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

    ::cardrive::testing::AllocationCounter::Start();
    for (int frame = 0; frame < 1000; ++frame) {
        store.SetFloat(distanceKey, store.GetFloat(distanceKey, 0.0f) + 0.5f);
        store.SetInt("Money", store.GetInt("Money", 3000) + 1);
        store.SetInt("CarierMissionResult112", store.GetInt("CarierMissionResult112") % 3 + 1);
        (void)store.HasKey("CaseAccess");
        (void)store.GetInt("CaseAccess");
    }
    EXPECT_EQ(::cardrive::testing::AllocationCounter::Stop(), 0);
    EXPECT_EQ(store.GetFloat("DriveCount", 0.0f), 500.0f);
}

}  // namespace
}  // namespace cardrive::platform::testing
