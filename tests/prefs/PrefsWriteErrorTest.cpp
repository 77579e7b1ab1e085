/*
 * Checks that failed or stuck saves lose nothing held in memory, are logged once per outage and do
 * not block exit. Most tests switch a shared flag that the save hook reads on each attempt, so a
 * fault can begin and end while a store is open. The others use a hook that sleeps, or a directory
 * path that cannot exist. Results are read from the store's return values, the captured log and,
 * after recovery, a second store on the same directory.
 */
#include <atomic>
#include <memory>

#include "PrefsFixture.h"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

// Tests run as root, which writes through read-only permissions, so a full disk or an I/O error
// is injected through the store's save hook instead.
class WriteErrorTest : public PrefsFixture {
  protected:
    PreferencesStore::Options FailingOptions() {
        auto options = Options();
        options.saveInterval = std::chrono::milliseconds(5);
        options.retryInterval = std::chrono::milliseconds(5);
        // The hook owns a copy of the shared_ptr, so the flag lives as long as the hook does. The
        // text it returns ends up in the logged error.
        options.saveFault = [fault = _fault] {
            return fault->load() ? std::string("database or disk is full") : "";
        };
        return options;
    }
    // Atomic because the test sets it while the writer thread may be reading it.
    std::shared_ptr<std::atomic<bool>> _fault = std::make_shared<std::atomic<bool>>(false);
};

TEST_F(WriteErrorTest, AFullDiskKeepsEveryWriteInMemoryReportsOnceAndRecovers) {
    {
        PreferencesStore store(FailingOptions());
        store.SetInt("Money", 100);
        ASSERT_TRUE(store.FlushNow());

        _fault->store(true);
        store.SetInt("Money", 250);
        store.SetFloat("DriveCount", 3.5f);
        EXPECT_FALSE(store.FlushNow());
        // With a 5 ms retry interval, 50 ms leaves room for up to about ten attempts, which must
        // add no further error lines.
        std::this_thread::sleep_for(
            std::chrono::milliseconds(50));  // let the writer retry several times
        store.SetInt("CaseAccess", 3);
        EXPECT_FALSE(store.FlushNow());
        EXPECT_EQ(store.GetInt("Money"), 250);
        EXPECT_EQ(store.GetFloat("DriveCount", 0.0f), 3.5f);

        const auto errors = LogLines(PrefsLogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << "one report for the whole outage, not one per attempt";
        EXPECT_NE(errors[0].find(MainFile().string()), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find("disk is full"), std::string::npos) << errors[0];

        _fault->store(false);
        EXPECT_TRUE(store.FlushNow());
        EXPECT_EQ(LogLines(PrefsLogLevel::Info, "again after earlier failures").size(), 1u);
    }
    // The first store is destroyed by now, so these values come from disk: 250 rather than the 100
    // saved before the fault.
    PreferencesStore reopened(Options());
    EXPECT_EQ(reopened.GetInt("Money"), 250);
    EXPECT_EQ(reopened.GetFloat("DriveCount", 0.0f), 3.5f);
    EXPECT_EQ(reopened.GetInt("CaseAccess"), 3);
}

TEST_F(WriteErrorTest, AFailedSaveAtExitIsReportedNotSwallowed) {
    auto options = FailingOptions();
    // An hour keeps the periodic save from writing the 9 before the fault is set; the attempt made
    // by Close is then the one that fails.
    options.saveInterval = std::chrono::hours(1);
    auto store = std::make_unique<PreferencesStore>(options);
    store->SetInt("Money", 9);
    _fault->store(true);
    EXPECT_FALSE(store->Close());
    EXPECT_EQ(LogLines(PrefsLogLevel::Error, "at exit").size(), 1u);
    store.reset();  // the destructor after Close does not report twice
    EXPECT_EQ(LogLines(PrefsLogLevel::Error, "at exit").size(), 1u);
}

TEST_F(WriteErrorTest, ASaveThatHangsDoesNotHangTheExit) {
    auto options = Options();
    // The hook sleeps 300 ms, well past this 50 ms limit, so Close gives up waiting and logs "did
    // not finish" instead of the hook's own text.
    options.flushTimeout = std::chrono::milliseconds(50);
    // Fails after its pause without touching the disk, so the thread left behind stays harmless.
    options.saveFault = [] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        return std::string("stuck device");
    };
    PreferencesStore store(options);
    store.SetInt("Money", 1);
    EXPECT_FALSE(store.Close());
    const auto errors = LogLines(PrefsLogLevel::Error, "at exit");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("did not finish"), std::string::npos) << errors[0];
}

TEST_F(WriteErrorTest, ADirectoryThatCannotBeCreatedLeavesTheGameRunningInMemory) {
    // A regular file as the parent makes creating the directory fail even for root.
    WriteBytes(_dir / "not-a-directory", "x");
    auto options = Options();
    options.directory = (_dir / "not-a-directory" / "cardrive").string();
    options.retryInterval = std::chrono::milliseconds(5);
    PreferencesStore store(options);
    EXPECT_EQ(store.RestoreNotice(), "");
    store.SetInt("Money", 3000);
    EXPECT_FALSE(store.FlushNow());
    EXPECT_FALSE(store.FlushNow());
    EXPECT_EQ(store.GetInt("Money"), 3000);
    const auto errors = LogLines(PrefsLogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("not-a-directory"), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace cardrive::platform::testing
