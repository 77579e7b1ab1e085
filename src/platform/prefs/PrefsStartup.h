#pragma once
// What the store does once at start-up: validate the file, set a damaged one aside, fall back to
// the backup or to defaults, and rotate the backup from a file that passed.
#include <string>

#include "platform/prefs/PrefsEntry.h"

namespace cardrive::platform {

struct PrefsPaths {
    std::string directory;
    std::string main;    // prefs.sqlite3
    std::string backup;  // prefs.backup.sqlite3
};

PrefsPaths PrefsPathsIn(const std::string& directory);

struct PrefsStartupResult {
    PrefsEntries entries;
    std::string notice;          // one line for the player; empty when nothing was lost
    bool mainFileReady = false;  // false: the writer must create the file at its first save
    std::string blockedReason;   // not empty: the file must not be written at all this run
};

// Never deletes or overwrites a file that failed validation: it is renamed to
// prefs.corrupt-<time> (with its -wal and -shm) next to the original.
PrefsStartupResult OpenPrefsDirectory(const PrefsPaths& paths);

}  // namespace cardrive::platform
