#include "platform/prefs/PrefsStartup.h"

#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/prefs/PrefsFile.h"
#include "platform/prefs/PrefsLog.h"

namespace cardrive::platform {
namespace fs = std::filesystem;
namespace {

const char* kRestoredNotice = "Saved progress was damaged and has been restored from a backup.";
const char* kMissingRestoredNotice =
    "Saved progress was missing and has been restored from a backup.";
const char* kResetNotice =
    "Saved progress was damaged and could not be restored, so it has been reset.";
const char* kUnreadableNotice =
    "Saved progress cannot be read right now; it is kept for the next start, and this game is "
    "not saved.";

bool Exists(const std::string& path) {
    std::error_code ignored;
    return fs::exists(path, ignored);
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
    return text;
}

// The first free name of the form <stem>.corrupt-<time>[-n], so an earlier damaged file is never
// overwritten by a later one.
std::string AsideName(const std::string& path, const std::string& stem) {
    const fs::path directory = fs::path(path).parent_path();
    const std::string base = (directory / (stem + ".corrupt-" + TimeStamp())).string();
    std::string candidate = base;
    for (int n = 2; Exists(candidate) || Exists(candidate + "-wal"); ++n)
        candidate = base + "-" + std::to_string(n);
    return candidate;
}

// Returns the new name, or empty when the rename failed (the file then stays where it was and
// the store must not write over it).
std::string MoveAside(const std::string& path, const std::string& stem) {
    const std::string aside = AsideName(path, stem);
    std::error_code error;
    fs::rename(path, aside, error);
    if (error) {
        PrefsLog(PrefsLogLevel::Error, "could not rename the damaged file " + path + " to " +
                                           aside + ": " + error.message());
        return {};
    }
    // The WAL may hold the newest commits; it travels with its file so the pair can be examined.
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!Exists(path + suffix)) continue;
        fs::rename(path + suffix, aside + suffix, error);
        if (error)
            PrefsLog(PrefsLogLevel::Error, "could not rename " + path + suffix + " to " + aside +
                                               suffix + ": " + error.message());
    }
    return aside;
}

void RemoveStaleTemporary(const std::string& path) {
    const std::string temporary = PrefsTemporaryPath(path);
    bool found = false;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        std::error_code ignored;
        found = fs::remove(temporary + suffix, ignored) || found;
    }
    if (found)
        PrefsLog(PrefsLogLevel::Info,
                 "removed " + temporary + " left behind by an interrupted save");
}

}  // namespace

PrefsPaths PrefsPathsIn(const std::string& directory) {
    const fs::path base(directory);
    return {directory, (base / "prefs.sqlite3").string(), (base / "prefs.backup.sqlite3").string()};
}

namespace {

// Reading a backup of an older version (a WAL file) leaves its index and an empty journal; the
// backup is ours alone, so they go.
void RemoveEmptyJournals(const std::string& path) {
    std::error_code error;
    const auto walSize = fs::file_size(path + "-wal", error);
    if (!error && walSize > 0) return;
    fs::remove(path + "-wal", error);
    fs::remove(path + "-shm", error);
}

// When the save could not be written last time (a read-only or immutable file), the writer kept
// the newer state in the backup. It wins over the older save, which it then replaces.
bool TakeNewerBackup(const PrefsPaths& paths, PrefsStartupResult& result) {
    if (!Exists(paths.backup)) return false;
    PrefsFileCheck backup = ReadPrefsFile(paths.backup);
    RemoveEmptyJournals(paths.backup);
    if (!backup.ok || backup.generation <= result.generation) return false;
    PrefsLog(PrefsLogLevel::Info, "the backup " + paths.backup + " is newer than " + paths.main +
                                      " (the save could not be written last time); using it");
    result.entries = std::move(backup.entries);
    result.generation = backup.generation;
    result.backupCurrent = true;
    std::string error;
    if (!WritePrefsFileAtomically(paths.main, result.entries, error, PrefsJournal::Wal,
                                  result.generation))
        PrefsLog(PrefsLogLevel::Warning,
                 "could not bring " + paths.main + " up to date from the backup: " + error);
    return true;
}

// Restores from the backup when it is good; sets it aside only when it is proven damaged.
void UseBackup(const PrefsPaths& paths, bool mainExisted, PrefsStartupResult& result) {
    if (!Exists(paths.backup)) {
        if (mainExisted) {
            PrefsLog(PrefsLogLevel::Error,
                     "no backup " + paths.backup + " to restore from; starting from defaults");
            result.notice = kResetNotice;
        }
        return;
    }
    PrefsFileCheck backup = ReadPrefsFile(paths.backup);
    RemoveEmptyJournals(paths.backup);
    if (backup.ok) {
        result.entries = std::move(backup.entries);
        result.generation = backup.generation;
        result.notice = mainExisted ? kRestoredNotice : kMissingRestoredNotice;
        PrefsLog(PrefsLogLevel::Warning, "restored " + std::to_string(result.entries.size()) +
                                             " preferences from the backup " + paths.backup);
        return;
    }
    if (backup.verdict == PrefsFileVerdict::Unreachable) {
        // Good or not, it cannot be read now: keep it, and keep the main file from being written
        // over with defaults, so the next start can still restore from it.
        PrefsLog(PrefsLogLevel::Error, "the backup " + paths.backup + " cannot be read (" +
                                           backup.problem + "); it is kept as it is");
        result.notice = kUnreadableNotice;
        if (result.blockedReason.empty())
            result.blockedReason = "the backup " + paths.backup + " could not be read";
        return;
    }
    const std::string aside = MoveAside(paths.backup, "prefs.backup");
    PrefsLog(PrefsLogLevel::Error, "the backup " + paths.backup + " failed validation too (" +
                                       backup.problem + ")" +
                                       (aside.empty() ? std::string() : "; kept it as " + aside) +
                                       "; starting from defaults");
    result.notice = kResetNotice;
}

}  // namespace

PrefsStartupResult OpenPrefsDirectory(const PrefsPaths& paths) {
    PrefsStartupResult result;
    std::error_code dirError;
    fs::create_directories(paths.directory, dirError);
    if (dirError) return result;  // the writer reports it at its first save and keeps retrying

    RemoveStaleTemporary(paths.main);
    RemoveStaleTemporary(paths.backup);

    const bool mainExists = Exists(paths.main);
    if (mainExists) {
        PrefsFileCheck main = ReadPrefsFile(paths.main);
        if (main.ok) {
            result.entries = std::move(main.entries);
            result.generation = main.generation;
            result.mainFileReady = true;
            std::error_code ignored;
            if (main.readWithoutJournal && fs::file_size(paths.main + "-wal", ignored) > 0 &&
                !ignored) {
                // Its journal holds commits that could not be read: saving over the file would
                // lose them. It stays as it is for a start that can read it whole.
                result.blockedReason = "the journal of " + paths.main + " could not be read";
                result.notice = kUnreadableNotice;
                return result;
            }
            if (TakeNewerBackup(paths, result)) return result;
            std::string error;
            if (!WritePrefsFileAtomically(paths.backup, result.entries, error, PrefsJournal::Plain,
                                          result.generation))
                PrefsLog(PrefsLogLevel::Warning,
                         "could not refresh the backup " + paths.backup + ": " + error);
            else
                result.backupCurrent = true;
            return result;
        }
        if (main.verdict == PrefsFileVerdict::Unreachable) {
            // Not proven bad: it stays where it is, untouched, and this run plays on the backup.
            PrefsLog(PrefsLogLevel::Error, "preferences file " + paths.main + " cannot be read (" +
                                               main.problem + "); it is kept as it is");
            result.blockedReason = "the save " + paths.main + " could not be read";
            UseBackup(paths, true, result);
            result.notice = kUnreadableNotice;
            return result;
        }
        const std::string aside = MoveAside(paths.main, "prefs");
        PrefsLog(PrefsLogLevel::Error,
                 "preferences file " + paths.main + " failed validation (" + main.problem + ")" +
                     (aside.empty() ? std::string() : "; kept it as " + aside));
        // A file that could not be moved must not be replaced either: run on the backup in memory.
        if (aside.empty())
            result.blockedReason = "the damaged file " + paths.main + " could not be set aside";
    }

    UseBackup(paths, mainExists, result);

    if (!result.mainFileReady && result.blockedReason.empty()) {
        std::string error;
        result.mainFileReady = WritePrefsFileAtomically(paths.main, result.entries, error);
    }
    return result;
}

std::vector<std::string> PrefsFilesIn(const std::string& directory) {
    std::vector<std::string> files;
    std::error_code error;
    for (fs::directory_iterator it(directory, error), end; !error && it != end;
         it.increment(error)) {
        const std::string name = it->path().filename().string();
        // The store, its backup, their journals and temporary files, and the copies kept aside.
        if (name.rfind("prefs.sqlite3", 0) == 0 || name.rfind("prefs.backup.sqlite3", 0) == 0 ||
            name.rfind("prefs.corrupt-", 0) == 0 || name.rfind("prefs.backup.corrupt-", 0) == 0)
            files.push_back(it->path().string());
    }
    return files;
}

bool RemovePrefsFiles(const std::string& directory, std::string& error) {
    bool ok = true;
    for (const std::string& file : PrefsFilesIn(directory)) {
        std::error_code removeError;
        fs::remove(file, removeError);
        if (removeError) {
            error = "cannot remove " + file + ": " + removeError.message();
            ok = false;
        }
    }
    return ok;
}

}  // namespace cardrive::platform
