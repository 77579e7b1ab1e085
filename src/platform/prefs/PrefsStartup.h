#pragma once
// What the store does once at start-up: validate the file, set a damaged one aside, fall back to
// the backup or to defaults, and rotate the backup from a file that passed.
#include <string>
#include <vector>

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
    std::string notice;            // one line for the player; empty when nothing was lost
    bool mainFileReady = false;    // false: the writer must create the file at its first save
    std::string blockedReason;     // not empty: the file must not be written at all this run
    bool backupCurrent = false;    // the backup holds exactly `entries`
    std::uint64_t generation = 0;  // of `entries`; the writer counts on from here
};

// Never deletes or overwrites a file that failed validation: it is renamed to
// prefs.corrupt-<time> (with its -wal and -shm) next to the original.
// A file that only could not be opened or read (a full disk, a read-only folder) is never set
// aside: it is read without its journal when that works, else left untouched for a later start.
PrefsStartupResult OpenPrefsDirectory(const PrefsPaths& paths);

// The game's own files in a directory: the store, its backup, their journals and temporary
// files, and the damaged copies kept aside. Nothing else there is the game's.
std::vector<std::string> PrefsFilesIn(const std::string& directory);
// Removes exactly those (--fresh-data); false with the first failure.
bool RemovePrefsFiles(const std::string& directory, std::string& error);

}  // namespace cardrive::platform
