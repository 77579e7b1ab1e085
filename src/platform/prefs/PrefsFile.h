#pragma once
// The SQLite file of the preferences: reading and validating it, creating it atomically, and the
// writer's long-lived connection that saves the whole state in one transaction.
#include <string>

#include "platform/prefs/PrefsEntry.h"

struct sqlite3;

namespace cardrive::platform {

struct PrefsFileCheck {
    bool ok = false;
    std::string problem;  // why the file failed, for the log
    PrefsEntries entries;
};

// Opens read-only (the file is never changed) and checks SQLite's pages, the schema, every row
// and the whole-state checksum.
PrefsFileCheck ReadPrefsFile(const std::string& path);

// Writes a complete file beside `path` under a temporary name, syncs it and renames it into place,
// so `path` always holds either the old or the new complete file.
bool WritePrefsFileAtomically(const std::string& path, const PrefsEntries& entries,
                              std::string& error);

// The temporary name WritePrefsFileAtomically uses; a leftover one is from a killed write.
std::string PrefsTemporaryPath(const std::string& path);

class PrefsConnection {
  public:
    PrefsConnection() = default;
    PrefsConnection(const PrefsConnection&) = delete;
    PrefsConnection& operator=(const PrefsConnection&) = delete;
    ~PrefsConnection();

    bool Open(const std::string& path, std::string& error);
    void Close();
    bool IsOpen() const { return _db != nullptr; }
    // Replaces the stored state with `entries` and its checksum in one durable transaction.
    bool Save(const PrefsEntries& entries, std::string& error);

  private:
    sqlite3* _db = nullptr;
};

}  // namespace cardrive::platform
