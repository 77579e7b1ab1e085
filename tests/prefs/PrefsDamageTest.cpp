/*
 * Harms the files a PreferencesStore left on disk and checks what the next start makes of them:
 * which values load, which notice the player gets and which bytes are kept aside. A matrix of
 * cases feeds one test that saves progress, spoils the main file and sometimes the backup, then
 * opens the store twice. The other tests cover a WAL left by a crash, leftovers of an interrupted
 * save and the moments at which the backup is refreshed. Damage is done after the store has
 * closed, or to a copy of its files.
 */
#include <sqlite3.h>

#include <functional>
#include <optional>
#include <thread>

#include "PrefsFixture.h"
#include "platform/prefs/PrefsFile.h"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kMoney = 0x5A5A5A5A;  // a byte pattern easy to find inside the file
// A float holds 1234.5 exactly, so it can be compared with == after a restore.
constexpr float kDistance = 1234.5f;

// RestoreNotice is compared with these texts in full, so a new wording in the store has to be
// repeated here.
const std::string kRestored = "Saved progress was damaged and has been restored from a backup.";
const std::string kMissingRestored =
    "Saved progress was missing and has been restored from a backup.";
const std::string kReset =
    "Saved progress was damaged and could not be restored, so it has been reset.";

// Flips the lowest bit in the last byte of each match, so 5A 5A 5A 5A becomes 5A 5A 5A 5B. All
// matches are changed, since the value may lie in the file more than once.
void FlipEvery(std::string& bytes, const std::string& pattern) {
    for (auto at = bytes.find(pattern); at != std::string::npos; at = bytes.find(pattern, at + 1))
        bytes[at + pattern.size() - 1] ^= 0x01;
}

using Damage = std::function<void(const fs::path&)>;

void Rewrite(const fs::path& path, const std::function<void(std::string&)>& change) {
    std::string bytes = ReadBytes(path);
    change(bytes);
    WriteBytes(path, bytes);
}

// The offset is captured by value because the returned function runs long after this call has
// ended. An offset past the end of the file throws from at() instead of writing out of range.
Damage FlipByteAt(std::size_t offset) {
    return [offset](const fs::path& path) {
        Rewrite(path, [&](std::string& b) { b.at(offset) ^= 0x01; });
    };
}

// Leaves a database that SQLite itself finds nothing wrong with, but whose only table is a foreign
// one. The old file has to go first, or sqlite3_open would open the saved progress and add the
// table to it.
void WriteForeignDatabase(const fs::path& path) {
    fs::remove(path);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(
        sqlite3_exec(
            db,
            "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1);",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    sqlite3_close(db);
}

struct DamageCase {
    const char* name;
    Damage damageMain;  // empty: the main file is removed instead
    bool damageBackup;  // the backup is garbage too: defaults must load
    std::string notice;
};
// Named by the case, so the test's listing reads (and stays the same from run to run).
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

// The parameter comes through WithParamInterface because PrefsFixture is already a test fixture,
// and TestWithParam would bring in a second Test base.
class DamageTest : public PrefsFixture, public ::testing::WithParamInterface<DamageCase> {
  protected:
    // Two sessions: the second start rotates the validated file into the backup.
    void PrepareSavedProgress() {
        {
            PreferencesStore store(Options());
            store.SetInt("Money", kMoney);
            store.SetFloat("DriveCount", kDistance);
        }
        { PreferencesStore store(Options()); }
        ASSERT_TRUE(fs::exists(MainFile()));
        ASSERT_TRUE(fs::exists(BackupFile()));
        // With a WAL still present, the newest commits could lie outside the file that the case is
        // about to damage.
        ASSERT_FALSE(fs::exists(MainFile().string() + "-wal"))
            << "closing should checkpoint the WAL";
    }

    std::vector<fs::path> AsideFiles(const std::string& prefix) const {
        std::vector<fs::path> files;
        for (const fs::path& path : FilesStartingWith(prefix)) {
            const std::string name = path.filename().string();
            // A damaged database may have its journal files moved along with it; leaving them out
            // makes the count one per database.
            if (!name.ends_with("-wal") && !name.ends_with("-shm")) files.push_back(path);
        }
        return files;
    }
};

TEST_P(DamageTest, IsDetectedKeptAsideAndRestoredWithANotice) {
    const DamageCase& c = GetParam();
    PrepareSavedProgress();
    std::string damagedMain;
    if (c.damageMain) {
        c.damageMain(MainFile());
        // Read before the store opens, because the store moves the damaged file away and puts
        // another in its place.
        damagedMain = ReadBytes(MainFile());
    } else {
        fs::remove(MainFile());
    }
    std::string damagedBackup;
    if (c.damageBackup) {
        WriteBytes(BackupFile(), std::string(8192, '\x7f'));
        damagedBackup = ReadBytes(BackupFile());
    }

    {
        PreferencesStore store(Options());
        EXPECT_EQ(store.RestoreNotice(), c.notice);
        // In each case with a spoiled backup the main file is damaged or gone too, so no copy of
        // the progress is left and the defaults must show.
        if (c.damageBackup) {
            EXPECT_EQ(store.GetInt("Money", 3000), 3000);
            EXPECT_FALSE(store.HasKey("DriveCount"));
        } else {
            EXPECT_EQ(store.GetInt("Money", 3000), kMoney);
            EXPECT_EQ(store.GetFloat("DriveCount", 0.0f), kDistance);
        }
    }

    const auto mainAside = AsideFiles("prefs.corrupt-");
    if (c.damageMain) {
        ASSERT_EQ(mainAside.size(), 1u);
        // Comparing inside EXPECT_TRUE keeps a failure from printing two whole binary files.
        EXPECT_TRUE(ReadBytes(mainAside[0]) == damagedMain)
            << "the damaged file must be kept byte for byte";
        const auto errors = LogLines(PrefsLogLevel::Error, MainFile().string());
        ASSERT_FALSE(errors.empty());
        // The first error about the main file must also name the file it was kept as, so that the
        // log alone is enough to find it.
        EXPECT_NE(errors[0].find(mainAside[0].filename().string()), std::string::npos) << errors[0];
    } else {
        EXPECT_TRUE(mainAside.empty());
    }
    const auto backupAside = AsideFiles("prefs.backup.corrupt-");
    if (c.damageBackup) {
        ASSERT_EQ(backupAside.size(), 1u);
        EXPECT_TRUE(ReadBytes(backupAside[0]) == damagedBackup);
        EXPECT_FALSE(LogLines(PrefsLogLevel::Error, BackupFile().string()).empty());
    }

    // The next start finds a sound file again and tells the player nothing.
    PreferencesStore again(Options());
    EXPECT_EQ(again.RestoreNotice(), "");
    // After a reset Money is absent, so 3000 is the default given here and not a stored amount.
    EXPECT_EQ(again.GetInt("Money", 3000), c.damageBackup ? 3000 : kMoney);
}

// Four equal bytes look the same in either byte order, so the search does not depend on how the
// integer is laid out.
const std::string kMoneyBytes("\x5A\x5A\x5A\x5A", 4);

// Offsets 0, 16 and 63 lie in the SQLite file header: the magic text, the page size and the low
// byte of the user version. A nullptr makes an empty Damage, which the test takes as the order to
// remove the main file.
INSTANTIATE_TEST_SUITE_P(
    Matrix, DamageTest,
    ::testing::Values(
        DamageCase{"Truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); },
                   false, kRestored},
        DamageCase{"ZeroLength", [](const fs::path& p) { fs::resize_file(p, 0); }, false,
                   kRestored},
        DamageCase{"FlippedValueByte",
                   [](const fs::path& p) {
                       // The file stays a well-formed database with a believable amount in it, so
                       // the damage has to be found by checking the stored values, not by failing
                       // to open.
                       Rewrite(p, [](std::string& b) { FlipEvery(b, kMoneyBytes); });
                   },
                   false, kRestored},
        DamageCase{"FlippedHeaderMagic", FlipByteAt(0), false, kRestored},
        DamageCase{"FlippedHeaderPageSize", FlipByteAt(16), false, kRestored},
        DamageCase{"FlippedHeaderUserVersion", FlipByteAt(63), false, kRestored},
        DamageCase{"Garbage", [](const fs::path& p) { WriteBytes(p, std::string(4096, 'G')); },
                   false, kRestored},
        DamageCase{"WrongSchema", [](const fs::path& p) { WriteForeignDatabase(p); }, false,
                   kRestored},
        DamageCase{"MissingMainWithBackup", nullptr, false, kMissingRestored},
        DamageCase{"BackupDamagedToo", FlipByteAt(0), true, kReset},
        DamageCase{"MissingMainAndDamagedBackup", nullptr, true, kReset}),
    [](const auto& info) { return std::string(info.param.name); });

using RecoveryTest = PrefsFixture;

// What a crash leaves behind: the main file plus a WAL holding the latest commits.
void CopyRunningFiles(const fs::path& from, const fs::path& to) {
    fs::create_directories(to);
    // The -shm file is left out, because SQLite rebuilds that index from the WAL when it opens the
    // database.
    for (const char* name : {"prefs.sqlite3", "prefs.sqlite3-wal"})
        if (fs::exists(from / name)) fs::copy_file(from / name, to / name);
}

TEST_F(RecoveryTest, FilesLeftByACrashOpenWithEverythingFlushed) {
    const fs::path crashed = _dir / "crashed";
    {
        PreferencesStore store(Options());
        store.SetInt("Money", 77);
        ASSERT_TRUE(store.FlushNow());
        ASSERT_TRUE(fs::exists(MainFile().string() + "-wal"));
        // Copied while the store is still open; closing it would move the WAL into the main file
        // and leave no crash to imitate.
        CopyRunningFiles(_dir, crashed);
    }
    auto options = Options();
    options.directory = crashed.string();
    PreferencesStore store(options);
    EXPECT_EQ(store.RestoreNotice(), "");
    EXPECT_EQ(store.GetInt("Money"), 77);
}

TEST_F(RecoveryTest, ADamagedFileKeepsItsWalBesideIt) {
    const fs::path crashed = _dir / "crashed";
    {
        PreferencesStore store(Options());
        store.SetInt("Money", 77);
        ASSERT_TRUE(store.FlushNow());
        CopyRunningFiles(_dir, crashed);
    }
    const fs::path main = crashed / "prefs.sqlite3";
    Rewrite(main, [](std::string& b) { b[0] ^= 0x01; });
    // Taken before the store opens the directory, since the WAL is expected to be moved under
    // another name.
    const std::string wal = ReadBytes(main.string() + "-wal");
    ASSERT_FALSE(wal.empty());
    auto options = Options();
    options.directory = crashed.string();
    { PreferencesStore store(options); }
    std::vector<fs::path> walAside;
    for (const auto& entry : fs::directory_iterator(crashed)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with("prefs.corrupt-") && name.ends_with("-wal"))
            walAside.push_back(entry.path());
    }
    ASSERT_EQ(walAside.size(), 1u);
    EXPECT_TRUE(ReadBytes(walAside[0]) == wal);
}

TEST_F(RecoveryTest, StaleTemporaryFilesFromAKilledSaveAreRemoved) {
    {
        PreferencesStore store(Options());
        store.SetInt("Money", 5);
    }
    // One leftover for the main file and one for the backup. Neither holds usable data, so they
    // must be deleted without disturbing the saved value or raising a notice.
    WriteBytes(_dir / "prefs.sqlite3.tmp", "half a database");
    WriteBytes(_dir / "prefs.backup.sqlite3.tmp-journal", "half a journal");
    PreferencesStore store(Options());
    EXPECT_EQ(store.RestoreNotice(), "");
    EXPECT_EQ(store.GetInt("Money"), 5);
    EXPECT_FALSE(fs::exists(_dir / "prefs.sqlite3.tmp"));
    EXPECT_FALSE(fs::exists(_dir / "prefs.backup.sqlite3.tmp-journal"));
}

TEST_F(RecoveryTest, TheBackupHoldsTheLastSaveOfThePreviousGame) {
    {
        PreferencesStore store(Options());
        store.SetInt("Money", 1);
    }
    {
        PreferencesStore store(Options());
        store.SetInt("Money", 2);
    }  // the exit refreshes the backup: it holds 2, not what the start found
    Rewrite(MainFile(), [](std::string& b) { b[0] ^= 0x01; });
    PreferencesStore store(Options());
    EXPECT_EQ(store.RestoreNotice(), kRestored);
    // The first game left 1, and the start of the second copied that into the backup. Getting 2
    // proves the backup was written again at exit; a backup made only at the start would give 1.
    EXPECT_EQ(store.GetInt("Money"), 2);
}

// The money the backup holds once the writer has refreshed it, waiting up to `patience`: the
// backup is written after a flush has returned, so a scene change never waits for it.
std::optional<int> BackupMoneyBecomes(const fs::path& backup, int wanted,
                                      std::chrono::milliseconds patience) {
    // The steady clock keeps the wait the same length even if the system time is changed
    // meanwhile.
    const auto until = std::chrono::steady_clock::now() + patience;
    // Keeps the last amount read, even through a round that finds no Money entry, and stays empty
    // if none was ever read.
    std::optional<int> seen;
    do {
        // The file is read directly, because opening a PreferencesStore here could refresh the
        // backup and spoil the observation.
        PrefsFileCheck check = ReadPrefsFile(backup.string());
        for (const PrefsEntry& e : check.entries)
            if (e.key == "Money") seen = static_cast<int>(e.value.bits);
        if (seen == wanted) return seen;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    } while (std::chrono::steady_clock::now() < until);
    // Returning the last amount when time runs out lets a caller also check that the backup did
    // not change.
    return seen;
}

TEST_F(RecoveryTest, TheBackupFollowsTheFirstSaveCleanMomentsAndEveryFewMinutes) {
    using namespace std::chrono_literals;
    auto options = Options();
    // Too long to elapse during the test, so a refresh in this block must have another cause.
    options.backupInterval = 1h;
    {
        PreferencesStore store(options);
        store.SetInt("Money", 1);
        ASSERT_TRUE(store.FlushNow());
        EXPECT_EQ(BackupMoneyBecomes(BackupFile(), 1, 5s), 1) << "the first game has a backup";

        store.SetInt("Money", 2);
        ASSERT_TRUE(store.FlushNow());
        // The wanted 2 should never appear, so this waits the full 200 ms and then returns the 1
        // from the first save.
        EXPECT_EQ(BackupMoneyBecomes(BackupFile(), 2, 200ms), 1) << "not at every save";

        // The request comes before the write, yet the backup must end up with 3: it is made from
        // what the following flush saved.
        store.RequestBackup();  // a scene change
        store.SetInt("Money", 3);
        ASSERT_TRUE(store.FlushNow());
        EXPECT_EQ(BackupMoneyBecomes(BackupFile(), 3, 5s), 3);
    }
    options.backupInterval = 20ms;
    PreferencesStore store(options);
    store.SetInt("Money", 4);
    ASSERT_TRUE(store.FlushNow());
    // Longer than the 20 ms interval, so a backup is due again by the time of the next flush.
    std::this_thread::sleep_for(40ms);
    store.SetInt("Money", 5);
    ASSERT_TRUE(store.FlushNow());
    EXPECT_EQ(BackupMoneyBecomes(BackupFile(), 5, 5s), 5) << "during play, after the interval";
    // A backup is a plain file: reading it leaves no journal files.
    EXPECT_FALSE(fs::exists(BackupFile().string() + "-wal"));
    EXPECT_FALSE(fs::exists(BackupFile().string() + "-shm"));
}

}  // namespace
}  // namespace cardrive::platform::testing
