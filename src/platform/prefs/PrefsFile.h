#pragma once
// The SQLite file of the preferences: reading and validating it, creating it atomically, and the
// writer's long-lived connection that saves the whole state in one transaction.
#include <cstdint>
#include <string>

#include "platform/prefs/PrefsEntry.h"

struct sqlite3;

namespace cardrive::platform {

// What reading a file proved. Only Damaged allows setting the file aside: a file that could not
// be opened or read (a full disk, a read-only folder, an I/O error) may be perfectly good.
enum class PrefsFileVerdict { Good, Damaged, Unreachable };

struct PrefsFileCheck {
    PrefsFileVerdict verdict = PrefsFileVerdict::Unreachable;
    bool ok = false;      // verdict == Good
    std::string problem;  // why the file failed, for the log
    PrefsEntries entries;
    // Read without its journal (the journal's index could not be created: full disk, read-only
    // folder). Exact when no -wal file holds commits, which is the case after every clean exit.
    bool readWithoutJournal = false;
    // How many saves this state has seen, across runs: of two good files the higher is newer.
    // 0 for files of earlier versions.
    std::uint64_t generation = 0;
};

// Opens read-only (the file is never changed) and checks SQLite's pages, the schema, every row
// and the whole-state checksum. Anything but a regular file is Damaged without being opened (a
// FIFO would block).
PrefsFileCheck ReadPrefsFile(const std::string& path);

// Journal modes of the files written: the live file runs in WAL; a backup is a plain file, so
// reading it never leaves journal files behind.
enum class PrefsJournal { Wal, Plain };

// Writes a complete file beside `path` under a temporary name, syncs it and renames it into place,
// so `path` always holds either the old or the new complete file.
bool WritePrefsFileAtomically(const std::string& path, const PrefsEntries& entries,
                              std::string& error, PrefsJournal journal = PrefsJournal::Wal,
                              std::uint64_t generation = 0);

// The temporary name WritePrefsFileAtomically uses; a leftover one is from a killed write.
std::string PrefsTemporaryPath(const std::string& path);

class PrefsConnection {
  public:
    PrefsConnection() = default;
    PrefsConnection(const PrefsConnection&) = delete;
    PrefsConnection& operator=(const PrefsConnection&) = delete;
    ~PrefsConnection();

    bool Open(const std::string& path, std::string& error,
              PrefsJournal journal = PrefsJournal::Wal);
    void Close();
    bool IsOpen() const { return _db != nullptr; }
    // Replaces the stored state with `entries` and its checksum in one durable transaction.
    bool Save(const PrefsEntries& entries, std::string& error, std::uint64_t generation = 0);

  private:
    sqlite3* _db = nullptr;
};

}  // namespace cardrive::platform
