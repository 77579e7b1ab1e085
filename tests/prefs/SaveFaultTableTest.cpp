// The save under every fault a player's machine can throw at it: for each, what the player sees,
// what is kept, and what comes back once the fault is gone. Faults are real where this machine
// allows (a small tmpfs for a full disk, read-only mounts and the immutable flag as root,
// permissions otherwise); a full disk falls back to a file size limit of 0, which fails every
// write that grows a file exactly as a full disk does, so that case runs everywhere.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstring>
#include <functional>
#include <optional>

#include "PrefsFixture.h"
#include "platform/prefs/PrefsFile.h"

// The table names only what differs from the usual case.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

constexpr int kMoney = 5000;
const std::string kRestored = "Saved progress was damaged and has been restored from a backup.";

// What a case did to the machine, so it can be undone.
class FaultRig {
  public:
    explicit FaultRig(fs::path dir) : _dir(std::move(dir)) {}
    ~FaultRig() { RemoveFault(); }

    const fs::path& Dir() const { return _dir; }
    fs::path Main() const { return storeDir / "prefs.sqlite3"; }
    fs::path Backup() const { return storeDir / "prefs.backup.sqlite3"; }
    // Where the store is pointed; the directory itself unless a case points it elsewhere.
    fs::path storeDir = {};
    bool onTmpfs = false;

    // A tmpfs of its own in a sub-directory: the full-disk and read-only cases need one.
    bool MountTmpfs(std::string& why) {
        const fs::path mountPoint = _dir / "disk";
        fs::create_directories(mountPoint);
        if (::mount("tmpfs", mountPoint.c_str(), "tmpfs", 0, "size=512k") != 0) {
            why = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
            return false;
        }
        _mounts.push_back(mountPoint);
        storeDir = mountPoint / "save";
        onTmpfs = true;
        return true;
    }

    // Fills the disk under storeDir to its last byte.
    void FillDisk() {
        std::ofstream filler(storeDir.parent_path() / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
        filler.close();
        // Smaller pieces fill what the blocks left.
        std::ofstream rest(storeDir.parent_path() / "filler2", std::ios::binary);
        while (rest.put('f')) {
        }
        _filled = true;
    }

    // Every write that grows a file fails, as on a full disk; for machines that cannot mount.
    void LimitFileSize() {
        std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &_savedLimit);
        rlimit none = _savedLimit;
        none.rlim_cur = 0;
        ::setrlimit(RLIMIT_FSIZE, &none);
        _limited = true;
    }

    bool RemountReadOnly(const fs::path& target, bool bind, std::string& why) {
        if (bind) {
            if (::mount(target.c_str(), target.c_str(), nullptr, MS_BIND, nullptr) != 0) {
                why = std::string("cannot bind-mount (") + std::strerror(errno) + ")";
                return false;
            }
            _mounts.push_back(target);
        }
        const unsigned long flags = MS_REMOUNT | MS_RDONLY | (bind ? MS_BIND : 0);
        if (::mount(nullptr, target.c_str(), nullptr, flags, bind ? nullptr : "size=512k") != 0) {
            why = std::string("cannot remount read-only (") + std::strerror(errno) + ")";
            return false;
        }
        _readOnly.push_back({target, bind});
        return true;
    }

    bool SetImmutable(const fs::path& file, bool on, std::string& why) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        int flags = 0;
        bool ok = fd >= 0 && ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (ok) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        if (!ok) why = std::string("cannot set the immutable flag (") + std::strerror(errno) + ")";
        if (fd >= 0) ::close(fd);
        if (ok && on) _immutable = file;
        return ok;
    }

    void ChangeMode(const fs::path& path, fs::perms perms) {
        _modes.push_back({path, fs::status(path).permissions()});
        fs::permissions(path, perms);
    }

    // The fault is gone: space freed, mounts writable again, flags and modes back.
    void RemoveFault() {
        std::error_code ignored;
        if (_filled) {
            fs::remove(storeDir.parent_path() / "filler", ignored);
            fs::remove(storeDir.parent_path() / "filler2", ignored);
            _filled = false;
        }
        if (_limited) {
            ::setrlimit(RLIMIT_FSIZE, &_savedLimit);
            _limited = false;
        }
        for (const auto& [target, bind] : _readOnly)
            ::mount(nullptr, target.c_str(), nullptr, MS_REMOUNT | (bind ? MS_BIND : 0),
                    bind ? nullptr : "size=512k");
        _readOnly.clear();
        if (_immutable) {
            std::string why;
            SetImmutable(*_immutable, false, why);
            _immutable.reset();
        }
        for (const auto& [path, perms] : _modes) fs::permissions(path, perms, ignored);
        _modes.clear();
    }

    // After the last session: nothing stays mounted.
    void Unmount() {
        RemoveFault();
        for (auto it = _mounts.rbegin(); it != _mounts.rend(); ++it)
            ::umount2(it->c_str(), MNT_DETACH);
        _mounts.clear();
    }

  private:
    fs::path _dir;
    std::vector<fs::path> _mounts;
    std::vector<std::pair<fs::path, bool>> _readOnly;
    std::vector<std::pair<fs::path, fs::perms>> _modes;
    std::optional<fs::path> _immutable;
    rlimit _savedLimit{};
    bool _filled = false;
    bool _limited = false;
};

bool IsRoot() {
    return ::geteuid() == 0;
}

struct SaveFault {
    const char* name;
    // Puts the fault in place; returns why it cannot be made on this machine (the case is then
    // skipped), or empty.
    std::function<std::string(FaultRig&)> apply;
    // The fault comes after the game has started on the progress `prepare` left on disk.
    bool duringPlay = false;
    std::function<void(FaultRig&)> prepare;
    // What the player sees and has at start.
    std::string notice;
    int moneyAtStart = kMoney;
    bool savesFail = false;  // a change made under the fault cannot be saved
    // ... but the backup beside the save takes it. Unset: it depends on the room a failed save
    // on a full disk gives back; either answer must then be true.
    std::optional<bool> inBackup = false;
    bool keptAside = false;   // a file was set aside as damaged
    int moneyAfter = kMoney;  // what the next start reads once the fault is gone
};

void PrintTo(const SaveFault& c, std::ostream* out) {
    *out << c.name;
}

// Two games: the save and its backup both hold kMoney.
void TwoGames(FaultRig& rig) {
    PreferencesStore::Options options;
    options.directory = rig.storeDir.string();
    {
        PreferencesStore store(options);
        store.SetInt("Money", kMoney);
    }
    PreferencesStore again(options);
}

// A small disk of its own where one can be mounted; else the save stays where it is.
void SaveOnASmallDisk(FaultRig& rig) {
    std::string why;
    if (IsRoot()) rig.MountTmpfs(why);
    TwoGames(rig);
}

std::string DiskFills(FaultRig& rig) {
    if (rig.onTmpfs)
        rig.FillDisk();
    else
        rig.LimitFileSize();
    return {};
}

std::string FullDisk(FaultRig& rig) {
    SaveOnASmallDisk(rig);
    return DiskFills(rig);
}

std::vector<fs::path> AsideIn(const fs::path& dir) {
    std::error_code ignored;
    if (!fs::is_directory(dir, ignored)) return {};
    return FilesStartingWithPrefix(dir, "prefs.corrupt-");
}

class SaveFaultTest : public PrefsFixture, public ::testing::WithParamInterface<SaveFault> {};

TEST_P(SaveFaultTest, KeepsWhatThePlayerEarned) {
    const SaveFault& c = GetParam();
    FaultRig rig(_dir);
    rig.storeDir = _dir;
    auto storeOptions = [&] {
        PreferencesStore::Options o;
        o.directory = rig.storeDir.string();
        o.retryInterval = std::chrono::milliseconds(20);
        return o;
    };

    std::optional<PreferencesStore> store;
    if (c.duringPlay) {
        if (c.prepare) c.prepare(rig);
        store.emplace(storeOptions());
    }
    const std::string skip = c.apply(rig);
    if (!skip.empty()) {
        store.reset();
        rig.Unmount();
        GTEST_SKIP() << skip;
    }
    if (!c.duringPlay) {
        // Start-up must not hang on anything in place of the save (a FIFO blocks an open).
        store.emplace(storeOptions());
    }

    // What the player sees and plays with.
    EXPECT_EQ(store->RestoreNotice(), c.duringPlay ? "" : c.notice);
    EXPECT_EQ(store->GetInt("Money", 3000), c.moneyAtStart);
    store->SetInt("Money", store->GetInt("Money", 3000) + 1);
    EXPECT_EQ(store->FlushNow(), !c.savesFail);
    EXPECT_EQ(store->SavesFailing(), c.savesFail);
    if (c.inBackup) {
        EXPECT_EQ(store->UnsavedKeptInBackup(), *c.inBackup);
    }
    if (store->UnsavedKeptInBackup()) {
        const PrefsFileCheck backup = ReadPrefsFile(rig.Backup().string());
        EXPECT_TRUE(backup.ok) << backup.problem;
        const PrefsEntry money{"Money", {PrefsValueType::Int, std::uint32_t(c.moneyAtStart + 1)}};
        EXPECT_NE(std::find(backup.entries.begin(), backup.entries.end(), money),
                  backup.entries.end())
            << "the backup said to hold what was played does not";
    }
    EXPECT_EQ(store->GetInt("Money", 3000), c.moneyAtStart + 1) << "kept in memory";
    if (c.savesFail) {
        EXPECT_FALSE(store->SaveProblem().empty());
        EXPECT_FALSE(LogLines(PrefsLogLevel::Error, "could not save").empty());
    }

    if (c.duringPlay) {
        // The store keeps retrying: once the fault is gone, what was played is saved.
        rig.RemoveFault();
        EXPECT_TRUE(store->FlushNow()) << store->SaveProblem();
        EXPECT_FALSE(store->SavesFailing());
        EXPECT_TRUE(store->Close());
    } else {
        EXPECT_EQ(store->Close(), !c.savesFail);
        if (c.inBackup) {
            EXPECT_EQ(store->UnsavedKeptInBackup(), *c.inBackup) << "at exit";
        }
        rig.RemoveFault();
    }
    store.reset();

    // Nothing proven sound was set aside; what was set aside took its journal files along.
    std::error_code ignored;
    EXPECT_EQ(!AsideIn(rig.storeDir).empty(), c.keptAside);
    for (const char* journal : {"-wal", "-shm"})
        EXPECT_FALSE(fs::exists(rig.Backup().string() + journal, ignored))
            << "a restore leaves no journal files of the backup behind";

    // Once the fault is gone the next start has it all, and has nothing to tell.
    {
        PreferencesStore after(storeOptions());
        EXPECT_EQ(after.RestoreNotice(), "");
        EXPECT_EQ(after.GetInt("Money", 3000), c.moneyAfter);
    }
    rig.Unmount();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SaveFaultTest,
    ::testing::Values(
        // The save could not be read whole (no room for SQLite's index file): it is read alone.
        SaveFault{.name = "FullDiskAtStart", .apply = FullDisk, .savesFail = true},
        SaveFault{.name = "FullDiskDuringPlay",
                  .apply = DiskFills,
                  .duringPlay = true,
                  .prepare = SaveOnASmallDisk,
                  .savesFail = true,
                  .inBackup = std::nullopt,
                  .moneyAfter = kMoney + 1},
        SaveFault{.name = "ReadOnlyDirectory",
                  .apply = [](FaultRig& rig) -> std::string {
                      std::string why;
                      if (!IsRoot()) {
                          TwoGames(rig);
                          rig.ChangeMode(rig.storeDir,
                                         fs::perms::owner_read | fs::perms::owner_exec);
                          return {};
                      }
                      if (!rig.MountTmpfs(why)) return why;
                      TwoGames(rig);
                      return rig.RemountReadOnly(rig.storeDir.parent_path(), false, why)
                                 ? std::string()
                                 : why;
                  },
                  .savesFail = true},
        SaveFault{.name = "ReadOnlyFile",
                  .apply = [](FaultRig& rig) -> std::string {
                      TwoGames(rig);
                      std::string why;
                      if (!IsRoot()) {
                          rig.ChangeMode(rig.Main(), fs::perms::owner_read);
                          return {};
                      }
                      return rig.RemountReadOnly(rig.Main(), true, why) ? std::string() : why;
                  },
                  .savesFail = true,
                  .inBackup = true,
                  .moneyAfter = kMoney + 1},
        SaveFault{.name = "ImmutableFile",
                  .apply = [](FaultRig& rig) -> std::string {
                      TwoGames(rig);
                      std::string why;
                      return rig.SetImmutable(rig.Main(), true, why) ? std::string() : why;
                  },
                  .savesFail = true,
                  .inBackup = true,
                  .moneyAfter = kMoney + 1},
        SaveFault{.name = "ImmutableDirectory",
                  .apply = [](FaultRig& rig) -> std::string {
                      TwoGames(rig);
                      std::string why;
                      return rig.SetImmutable(rig.storeDir, true, why) ? std::string() : why;
                  },
                  .savesFail = true},
        SaveFault{.name = "DataPathIsAFile",
                  .apply = [](FaultRig& rig) -> std::string {
                      rig.storeDir = rig.Dir() / "notes.txt";
                      WriteBytes(rig.storeDir, "the player's own notes");
                      return {};
                  },
                  .moneyAtStart = 3000,
                  .savesFail = true,
                  .moneyAfter = 3000},
        SaveFault{.name = "FifoInPlaceOfTheSave",
                  .apply = [](FaultRig& rig) -> std::string {
                      TwoGames(rig);
                      fs::remove(rig.Main());
                      return ::mkfifo(rig.Main().c_str(), 0600) == 0
                                 ? std::string()
                                 : std::string("cannot make a FIFO here");
                  },
                  .notice = kRestored,
                  .keptAside = true,
                  .moneyAfter = kMoney + 1},
        SaveFault{.name = "DamagedMainWithAFreshBackup",
                  .apply = [](FaultRig& rig) -> std::string {
                      TwoGames(rig);
                      {
                          PreferencesStore::Options o;
                          o.directory = rig.storeDir.string();
                          PreferencesStore store(o);
                          store.SetInt("Money", kMoney + 10);
                      }  // the exit refreshes the backup
                      WriteBytes(rig.Main(), std::string(4096, '\x7f'));
                      return {};
                  },
                  .notice = kRestored,
                  .moneyAtStart = kMoney + 10,
                  .keptAside = true,
                  .moneyAfter = kMoney + 11},
        SaveFault{.name = "DamageAfterTheFirstGame",
                  .apply = [](FaultRig& rig) -> std::string {
                      {
                          PreferencesStore::Options o;
                          o.directory = rig.storeDir.string();
                          PreferencesStore store(o);
                          store.SetInt("Money", kMoney);
                      }
                      WriteBytes(rig.Main(), std::string(4096, '\x7f'));
                      return {};
                  },
                  .notice = kRestored,
                  .keptAside = true,
                  .moneyAfter = kMoney + 1}),
    [](const ::testing::TestParamInfo<SaveFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cardrive::platform::testing
