/*
 * Turns a list of preference entries into a checked SQLite file and back. Reading opens the file
 * read-only and runs one chain of checks over pages, identity, rows and checksum; when SQLite
 * cannot get at the file normally, a second attempt reads it without its journal. Creation builds
 * a temporary file with the schema, then fills it through the same connection class that later
 * saves use, so both produce the same rows and records. What the save stores for count, checksum
 * and generation is exactly what the check compares, so the two sides have to change together.
 */
#include "platform/prefs/PrefsFile.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <limits>
#include <system_error>

namespace cardrive::platform {
namespace {

// Marks a file as ours, so a foreign SQLite database in our place counts as the wrong schema.
constexpr int kApplicationId = 0x43445046;  // "CDPF"
// Check demands this exact number, so raising it without a migration makes the files already on
// players' disks read as Damaged.
constexpr int kSchemaVersion = 1;
// How long SQLite keeps retrying a lock held by another connection before a call fails as busy.
constexpr int kBusyTimeoutMs = 2000;

// Plain CREATE TABLE fails if the table exists, so this needs a fresh file. SQLite does not
// enforce the declared INTEGER types on what is stored, which is why the readers test the type of
// each cell.
const char* kCreateSchema =
    "CREATE TABLE prefs_values(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
    " bits INTEGER NOT NULL) WITHOUT ROWID;"
    "CREATE TABLE prefs_meta(name TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT "
    "ROWID;";

// Owns one prepared statement and finalizes it at the end of its scope. The blocks around its uses
// therefore matter: they decide when the statement is gone, for instance before a COMMIT.
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr);
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    ~Statement() { sqlite3_finalize(_stmt); }
    // Empty SQL prepares without an error but yields no statement, hence both tests.
    bool Prepared() const { return _rc == SQLITE_OK && _stmt != nullptr; }
    sqlite3_stmt* Get() const { return _stmt; }

  private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc = SQLITE_OK;
};

// The text belongs to the most recent call on the connection, so ask for it before a ROLLBACK or a
// close. SQLite leaves the handle null when it could not even allocate it.
std::string SqliteError(sqlite3* db, const std::string& what) {
    return what + ": " + (db != nullptr ? sqlite3_errmsg(db) : "out of memory");
}

bool Exec(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message is copied into the string before it is freed; SQLite allocated it, so only
    // sqlite3_free may release it.
    error = std::string(sql) + ": " + (message != nullptr ? message : sqlite3_errmsg(db));
    sqlite3_free(message);
    return false;
}

bool QueryInt(sqlite3* db, const char* sql, std::int64_t& value) {
    Statement statement(db, sql);
    if (!statement.Prepared() || sqlite3_step(statement.Get()) != SQLITE_ROW) return false;
    value = sqlite3_column_int64(statement.Get(), 0);
    return true;
}

// Returns false for an absent name as well as for a value that is not an integer, and leaves
// `value` untouched then. Without the type test, SQLite would quietly convert a text such as "abc"
// to 0.
bool ReadMeta(sqlite3* db, const char* name, std::int64_t& value) {
    Statement statement(db, "SELECT value FROM prefs_meta WHERE name = ?1");
    if (!statement.Prepared()) return false;
    sqlite3_bind_text(statement.Get(), 1, name, -1, SQLITE_STATIC);
    if (sqlite3_step(statement.Get()) != SQLITE_ROW) return false;
    if (sqlite3_column_type(statement.Get(), 0) != SQLITE_INTEGER) return false;
    value = sqlite3_column_int64(statement.Get(), 0);
    return true;
}

// Rows are checked one by one: a type or a value out of range means the file was changed by
// something other than this store, even when the checksum happens to be missing.
bool ReadEntries(sqlite3* db, PrefsEntries& entries, std::string& problem) {
    Statement statement(db, "SELECT key, type, bits FROM prefs_values");
    if (!statement.Prepared()) {
        problem = SqliteError(db, "cannot read the values table");
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(statement.Get())) == SQLITE_ROW) {
        sqlite3_stmt* row = statement.Get();
        // The types are tested before any value is fetched, because the fetching calls convert and
        // would hide a wrong type.
        if (sqlite3_column_type(row, 0) != SQLITE_TEXT ||
            sqlite3_column_type(row, 1) != SQLITE_INTEGER ||
            sqlite3_column_type(row, 2) != SQLITE_INTEGER) {
            problem = "a row of the values table has the wrong column types";
            return false;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
        // The length comes from SQLite rather than from a terminator, so a key with an embedded
        // zero byte survives. It is asked for after the text, since fetching the text may convert
        // the value and change its size.
        std::string key(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
        std::int64_t type = sqlite3_column_int64(row, 1);
        std::int64_t bits = sqlite3_column_int64(row, 2);
        PrefsEntry entry{std::move(key), {}};
        // Mirrors the encoding in Save: integers are stored signed, floats as their unsigned bit
        // pattern. So -1 is valid for an Int but not for a Float, and 3212836864, the bits of
        // -1.0f, is valid for a Float but too large for an Int.
        if (type == static_cast<int>(PrefsValueType::Int) &&
            bits >= std::numeric_limits<std::int32_t>::min() &&
            bits <= std::numeric_limits<std::int32_t>::max()) {
            entry.value = {PrefsValueType::Int,
                           static_cast<std::uint32_t>(static_cast<std::int32_t>(bits))};
        } else if (type == static_cast<int>(PrefsValueType::Float) && bits >= 0 &&
                   bits <= std::numeric_limits<std::uint32_t>::max()) {
            entry.value = {PrefsValueType::Float, static_cast<std::uint32_t>(bits)};
        } else {
            problem = "key \"" + entry.key + "\" holds an invalid type or value";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    // The loop also ends on an error, and without this test a half-read table would pass as a
    // complete one.
    if (rc != SQLITE_DONE) {
        problem = SqliteError(db, "reading the values failed");
        return false;
    }
    return true;
}

// Runs from the outside in: pages, identity, records, rows, checksum. Each step relies on the ones
// before it, and the first failure fills `problem` and stops. Entries read up to then stay in
// `result`; ReadWith clears them.
bool Check(sqlite3* db, PrefsFileCheck& result) {
    // A healthy database answers with the single row "ok"; otherwise the first row already
    // describes a problem, so one step is enough.
    Statement quickCheck(db, "PRAGMA quick_check");
    if (!quickCheck.Prepared() || sqlite3_step(quickCheck.Get()) != SQLITE_ROW) {
        result.problem = SqliteError(db, "not a readable database");
        return false;
    }
    const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(quickCheck.Get(), 0));
    if (verdict == nullptr || std::string(verdict) != "ok") {
        result.problem = std::string("database damaged: ") + (verdict != nullptr ? verdict : "?");
        return false;
    }
    std::int64_t applicationId = 0;
    std::int64_t version = 0;
    // The version is queried only once the id matches, so a foreign file is reported with version
    // 0.
    if (!QueryInt(db, "PRAGMA application_id", applicationId) || applicationId != kApplicationId ||
        !QueryInt(db, "PRAGMA user_version", version) || version != kSchemaVersion) {
        result.problem = "wrong schema: not a preferences file of this game (version " +
                         std::to_string(version) + ")";
        return false;
    }
    std::int64_t count = 0;
    std::int64_t checksum = 0;
    if (!ReadMeta(db, "count", count) || !ReadMeta(db, "checksum", checksum)) {
        result.problem = "wrong schema: the checksum record is missing";
        return false;
    }
    if (!ReadEntries(db, result.entries, result.problem)) return false;
    // The generation and its complement: a damaged generation reads as 0 and can never make a
    // stale file look newer.
    std::int64_t generation = 0;
    // For generation 5 the complement is -6. If either number is altered alone they no longer
    // match and the generation stays 0, but the file is not rejected for that.
    std::int64_t complement = 0;
    if (ReadMeta(db, "generation", generation) && ReadMeta(db, "generation_check", complement) &&
        generation >= 0 && complement == ~generation)
        result.generation = static_cast<std::uint64_t>(generation);
    // SQLite integers are signed, so a checksum with its top bit set is stored as a negative
    // number; the cast back restores the same 64 bits.
    if (static_cast<std::int64_t>(result.entries.size()) != count ||
        static_cast<std::uint64_t>(checksum) != PrefsChecksum(result.entries)) {
        result.problem = "checksum mismatch: the stored values were changed or damaged";
        return false;
    }
    return true;
}

// Both creation and Open apply this mode, and the mode is kept in the file: opening a plain backup
// with the default argument would turn it into a WAL file.
const char* JournalMode(PrefsJournal journal) {
    return journal == PrefsJournal::Wal ? "WAL" : "DELETE";
}

void ConfigureDurable(sqlite3* db) {
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    sqlite3_extended_result_codes(db, 1);
}

bool SyncPath(const std::filesystem::path& path, int flags) {
    int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

// A missing file is not an error here, and real failures are ignored too; a leftover that matters
// shows up when the next step fails.
void RemoveWithCompanions(const std::string& path) {
    std::error_code ignored;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(path + suffix, ignored);
}

}  // namespace

namespace {

// Errors that say the content is bad, as opposed to the file being out of reach.
bool ProvesDamage(int rc) {
    // Extended codes keep the primary code in the low byte: 779, a corrupt index, gives 11, which
    // is SQLITE_CORRUPT.
    const int primary = rc & 0xFF;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT ||
           primary == SQLITE_SCHEMA || primary == SQLITE_MISMATCH || primary == SQLITE_RANGE;
}

// Reads with the given open flags and turns the outcome into a verdict. Only a call that passes
// SQLITE_OPEN_URI needs the URI form; the other hands over a plain path. A failed open can still
// leave a handle, so both branches reach the close at the end.
PrefsFileCheck ReadWith(const std::string& uri, int flags) {
    PrefsFileCheck result;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        result.problem = SqliteError(db, "cannot open");
        result.verdict =
            ProvesDamage(rc) ? PrefsFileVerdict::Damaged : PrefsFileVerdict::Unreachable;
    } else {
        ConfigureDurable(db);
        result.ok = Check(db, result);
        // Check's own findings (schema, rows, checksum) are damage; an error from SQLite on the
        // way counts as damage only when it says so.
        const int last = sqlite3_extended_errcode(db);
        result.verdict =
            result.ok ? PrefsFileVerdict::Good
            : (last == SQLITE_OK || last == SQLITE_ROW || last == SQLITE_DONE || ProvesDamage(last))
                ? PrefsFileVerdict::Damaged
                : PrefsFileVerdict::Unreachable;
    }
    sqlite3_close_v2(db);
    if (!result.ok) result.entries.clear();
    return result;
}

// The escaped characters have a meaning in a URI and would cut or alter the path: "/a?b" with
// "immutable=1" becomes "file:/a%3Fb?immutable=1".
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    const std::string absolute = std::filesystem::absolute(path).string();
    for (char c : absolute) {
        if (c == '%' || c == '?' || c == '#') {
            static const char* kHex = "0123456789ABCDEF";
            uri += '%';
            uri += kHex[(static_cast<unsigned char>(c) >> 4) & 15];
            uri += kHex[static_cast<unsigned char>(c) & 15];
        } else {
            uri += c;
        }
    }
    return uri + "?" + query;
}

}  // namespace

PrefsFileCheck ReadPrefsFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // The verdict keeps its default, Unreachable, so a missing file is never reported as
        // damaged.
        PrefsFileCheck missing;
        missing.problem = std::string("cannot examine: ") + std::strerror(errno);
        return missing;
    }
    if (!S_ISREG(info.st_mode)) {
        PrefsFileCheck odd;
        odd.verdict = PrefsFileVerdict::Damaged;
        odd.problem = S_ISDIR(info.st_mode) ? "it is a directory, not a file"
                                            : "it is not a regular file (a FIFO or a device)";
        return odd;
    }
    PrefsFileCheck result = ReadWith(path, SQLITE_OPEN_READONLY);
    if (result.verdict != PrefsFileVerdict::Unreachable) return result;
    // A WAL file is read through its index (-shm), which a full disk or a read-only folder cannot
    // create. Read the file alone instead; damage found that way is only proof when no journal
    // could hold the missing pages.
    PrefsFileCheck alone =
        ReadWith(FileUri(path, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI);
    // For a missing journal, file_size returns the largest possible number and sets the error, so
    // the size test alone would see a full journal. The error is tested second, after the call has
    // set it.
    std::error_code ignored;
    const bool journalHoldsPages =
        std::filesystem::file_size(path + "-wal", ignored) > 0 && !ignored;
    if (alone.verdict == PrefsFileVerdict::Good) {
        alone.readWithoutJournal = true;
        return alone;
    }
    if (alone.verdict == PrefsFileVerdict::Damaged && !journalHoldsPages) return alone;
    // The journal may hold the pages that looked damaged, or the second read failed too, so the
    // first, Unreachable result stands.
    return result;
}

// The suffix keeps the file in the same folder, and so on the same filesystem, which an atomic
// rename requires.
std::string PrefsTemporaryPath(const std::string& path) {
    return path + ".tmp";
}

bool WritePrefsFileAtomically(const std::string& path, const PrefsEntries& entries,
                              std::string& error, PrefsJournal journal, std::uint64_t generation) {
    const std::string temporary = PrefsTemporaryPath(path);
    // A leftover from a killed write would make CREATE TABLE fail, and its old journal could be
    // applied to the new file.
    RemoveWithCompanions(temporary);
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(temporary.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                              nullptr) == SQLITE_OK;
    if (!ok) error = SqliteError(db, "cannot create " + temporary);
    if (ok) {
        ConfigureDurable(db);
        // WAL is a property of the file; setting it here makes the renamed file WAL from its first
        // use.
        const std::string pragmas = "PRAGMA application_id=" + std::to_string(kApplicationId) +
                                    ";PRAGMA user_version=" + std::to_string(kSchemaVersion) +
                                    ";PRAGMA journal_mode=" + JournalMode(journal) +
                                    ";PRAGMA synchronous=FULL;";
        ok = Exec(db, pragmas.c_str(), error) && Exec(db, kCreateSchema, error);
    }
    if (db != nullptr) sqlite3_close(db);
    if (ok) {
        PrefsConnection connection;
        ok = connection.Open(temporary, error, journal) &&
             connection.Save(entries, error, generation);
        // Closing the last connection checkpoints the WAL into the file and removes it.
    }
    // The content must reach the disk before the rename, or a power cut could leave the final name
    // on an incomplete file.
    if (ok && !SyncPath(temporary, O_RDONLY)) {
        error = "cannot sync " + temporary;
        ok = false;
    }
    if (ok) {
        std::error_code renameError;
        std::filesystem::rename(temporary, path, renameError);
        if (renameError) {
            error = "cannot rename " + temporary + " to " + path + ": " + renameError.message();
            ok = false;
        }
    }
    if (!ok) {
        RemoveWithCompanions(temporary);
        return false;
    }
    // The rename itself is only durable once the directory is synced.
    SyncPath(std::filesystem::path(path).parent_path().empty()
                 ? "."
                 : std::filesystem::path(path).parent_path(),
             O_RDONLY | O_DIRECTORY);
    return true;
}

PrefsConnection::~PrefsConnection() {
    Close();
}

// Drops any earlier connection first and is left closed on failure. Without the CREATE flag a
// missing file is an error, so this cannot silently produce an empty database without tables.
bool PrefsConnection::Open(const std::string& path, std::string& error, PrefsJournal journal) {
    Close();
    if (sqlite3_open_v2(path.c_str(), &_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = SqliteError(_db, "cannot open " + path);
        Close();
        return false;
    }
    ConfigureDurable(_db);
    const std::string pragmas =
        std::string("PRAGMA journal_mode=") + JournalMode(journal) + ";PRAGMA synchronous=FULL;";
    if (!Exec(_db, pragmas.c_str(), error)) {
        Close();
        return false;
    }
    return true;
}

void PrefsConnection::Close() {
    if (_db != nullptr) sqlite3_close_v2(_db);
    _db = nullptr;
}

bool PrefsConnection::Save(const PrefsEntries& entries, std::string& error,
                           std::uint64_t generation) {
    if (_db == nullptr) {
        error = "the preferences file is not open";
        return false;
    }
    // Takes the write lock at once, so a competing writer shows up here, before anything has been
    // deleted.
    if (!Exec(_db, "BEGIN IMMEDIATE", error)) return false;
    // The error text is taken before the ROLLBACK, which would replace it. The rollback brings
    // back the previous state in full.
    auto fail = [&](const std::string& what) {
        error = SqliteError(_db, what);
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    if (!Exec(_db, "DELETE FROM prefs_values", error)) {
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    {
        Statement insert(_db, "INSERT INTO prefs_values(key, type, bits) VALUES(?1, ?2, ?3)");
        if (!insert.Prepared()) return fail("cannot prepare the insert");
        for (const PrefsEntry& entry : entries) {
            sqlite3_stmt* stmt = insert.Get();
            // A statement that has been stepped refuses new bindings until it is reset. The key is
            // bound without a copy, which works because `entries` outlives the statement.
            sqlite3_reset(stmt);
            sqlite3_bind_text(stmt, 1, entry.key.data(), static_cast<int>(entry.key.size()),
                              SQLITE_STATIC);
            sqlite3_bind_int(stmt, 2, static_cast<int>(entry.value.type));
            const std::int64_t bits =
                entry.value.type == PrefsValueType::Int
                    ? static_cast<std::int64_t>(static_cast<std::int32_t>(entry.value.bits))
                    : static_cast<std::int64_t>(entry.value.bits);
            sqlite3_bind_int64(stmt, 3, bits);
            // A key that occurs twice in `entries` violates the primary key here and fails the
            // whole save.
            if (sqlite3_step(stmt) != SQLITE_DONE)
                return fail("cannot store key \"" + entry.key + "\"");
        }
    }
    {
        Statement meta(
            _db,
            "INSERT OR REPLACE INTO prefs_meta(name, value) VALUES('count', ?1), ('checksum', ?2),"
            " ('generation', ?3), ('generation_check', ?4)");
        if (!meta.Prepared()) return fail("cannot prepare the checksum record");
        // Clearing the top bit keeps the stamp from being negative, which Check would reject.
        const auto stamp = static_cast<std::int64_t>(generation & 0x7FFFFFFFFFFFFFFFull);
        sqlite3_bind_int64(meta.Get(), 1, static_cast<std::int64_t>(entries.size()));
        sqlite3_bind_int64(meta.Get(), 2, static_cast<std::int64_t>(PrefsChecksum(entries)));
        sqlite3_bind_int64(meta.Get(), 3, stamp);
        sqlite3_bind_int64(meta.Get(), 4, ~stamp);
        if (sqlite3_step(meta.Get()) != SQLITE_DONE) return fail("cannot store the checksum");
    }
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("cannot commit");
    return true;
}

}  // namespace cardrive::platform
