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
            result.mainFileReady = true;
            std::string error;
            if (!WritePrefsFileAtomically(paths.backup, result.entries, error))
                PrefsLog(PrefsLogLevel::Warning,
                         "could not refresh the backup " + paths.backup + ": " + error);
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

    if (Exists(paths.backup)) {
        PrefsFileCheck backup = ReadPrefsFile(paths.backup);
        if (backup.ok) {
            result.entries = std::move(backup.entries);
            result.notice = mainExists ? kRestoredNotice : kMissingRestoredNotice;
            PrefsLog(PrefsLogLevel::Warning, "restored " + std::to_string(result.entries.size()) +
                                                 " preferences from the backup " + paths.backup);
        } else {
            const std::string aside = MoveAside(paths.backup, "prefs.backup");
            PrefsLog(PrefsLogLevel::Error,
                     "the backup " + paths.backup + " failed validation too (" + backup.problem +
                         ")" + (aside.empty() ? std::string() : "; kept it as " + aside) +
                         "; starting from defaults");
            result.notice = kResetNotice;
        }
    } else if (mainExists) {
        PrefsLog(PrefsLogLevel::Error,
                 "no backup " + paths.backup + " to restore from; starting from defaults");
        result.notice = kResetNotice;
    }

    if (!result.mainFileReady && result.blockedReason.empty()) {
        std::string error;
        result.mainFileReady = WritePrefsFileAtomically(paths.main, result.entries, error);
    }
    return result;
}

}  // namespace cardrive::platform
