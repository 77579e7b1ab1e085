#include "platform/prefs/PreferencesStore.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/PrefsFile.h"
#include "platform/prefs/PrefsLog.h"
#include "platform/prefs/PrefsStartup.h"

namespace cardrive::platform {
namespace {

using Clock = std::chrono::steady_clock;

// Transparent, so a lookup by string_view of an existing key never builds a std::string.
struct KeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const noexcept {
        return std::hash<std::string_view>{}(key);
    }
};

using KeyIndex = std::unordered_map<std::string, std::uint32_t, KeyHash, std::equal_to<>>;

constexpr std::size_t kExpectedKeys = 1024;

}  // namespace

struct PrefsSharedState {
    PrefsPaths paths;
    PreferencesStore::Options options;
    std::string blockedReason;

    // Guarded by mutex. Keys are append-only (the game never deletes one), so a key keeps its
    // slot for the whole run and the writer copies values by slot without touching strings.
    mutable std::mutex mutex;
    KeyIndex index;
    std::vector<std::string> keys;
    std::vector<PrefsValue> values;
    std::uint64_t writeGeneration = 0;
    std::uint64_t savedGeneration = 0;
    std::uint64_t flushRequested = 0;
    std::uint64_t flushServed = 0;
    bool lastFlushOk = true;
    std::string lastError;
    bool backupRequested = false;
    std::atomic<bool> savesFailing{false};
    // Set by the writer after each save: the save failed but the backup took the same state.
    std::atomic<bool> unsavedInBackup{false};
    bool stopping = false;
    std::condition_variable wake;
    std::condition_variable flushed;
    mutable std::unordered_set<std::string> warnedTypeKeys;

    // Writer thread only.
    PrefsConnection connection;
    PrefsEntries snapshot;
    bool failing = false;
    bool snapshotSaved = false;   // the snapshot is what the last save wrote
    std::uint64_t saveCount = 0;  // the generation of the newest file written, across runs
    bool keptInBackupWarned = false;
    // The save generation the backup holds; none until one is written.
    std::optional<std::uint64_t> backupGeneration;
    Clock::time_point lastBackup = Clock::now();

    void Set(std::string_view key, PrefsValue value) {
        std::lock_guard lock(mutex);
        if (auto found = index.find(key); found != index.end()) {
            values[found->second] = value;
        } else {
            index.emplace(std::string(key), static_cast<std::uint32_t>(keys.size()));
            keys.emplace_back(key);
            values.push_back(value);
        }
        ++writeGeneration;
    }

    // Returns the stored value when it exists with the wanted type.
    std::optional<std::uint32_t> Get(std::string_view key, PrefsValueType type) const {
        std::unique_lock lock(mutex);
        auto found = index.find(key);
        if (found == index.end()) return std::nullopt;
        const PrefsValue& value = values[found->second];
        if (value.type == type) return value.bits;
        // A programming error, not the player's: say so once per key, and use the default.
        if (!warnedTypeKeys.insert(std::string(key)).second) return std::nullopt;
        lock.unlock();
        PrefsLog(PrefsLogLevel::Warning,
                 "preference \"" + std::string(key) + "\" holds " +
                     (value.type == PrefsValueType::Int ? "an integer" : "a float") +
                     " but was read as " +
                     (type == PrefsValueType::Int ? "an integer" : "a float") +
                     "; using the default");
        return std::nullopt;
    }

    // Under the lock: bring the writer's copy up to date; new keys only cost a string copy once.
    void CopySnapshotLocked() {
        for (std::size_t slot = snapshot.size(); slot < keys.size(); ++slot)
            snapshot.push_back({keys[slot], values[slot]});
        for (std::size_t slot = 0; slot < snapshot.size(); ++slot)
            snapshot[slot].value = values[slot];
    }

    // Outside the lock: all I/O happens here.
    bool SaveSnapshot(std::string& error) {
        if (!blockedReason.empty()) {
            error = blockedReason;
            return false;
        }
        if (options.saveFault) {
            error = options.saveFault();
            if (!error.empty()) return false;
        }
        if (!connection.IsOpen()) {
            std::error_code dirError;
            std::filesystem::create_directories(paths.directory, dirError);
            if (dirError) {
                error =
                    "cannot create the directory " + paths.directory + ": " + dirError.message();
                return false;
            }
            std::error_code ignored;
            if (!std::filesystem::exists(paths.main, ignored) &&
                !WritePrefsFileAtomically(paths.main, snapshot, error, PrefsJournal::Wal,
                                          saveCount + 1))
                return false;
            if (!connection.Open(paths.main, error)) return false;
        }
        if (connection.Save(snapshot, error, saveCount + 1)) {
            ++saveCount;
            return true;
        }
        connection
            .Close();  // reopen on the next attempt: after an I/O error the handle may be unusable
        return false;
    }

    void ReportOutcome(bool ok, const std::string& error) {
        if (!ok && !failing) {
            PrefsLog(PrefsLogLevel::Error,
                     "could not save preferences to " + paths.main + ": " + error +
                         "; the game keeps every change in memory and retries");
        } else if (ok && failing) {
            PrefsLog(PrefsLogLevel::Info,
                     "preferences saved to " + paths.main + " again after earlier failures");
        }
        failing = !ok;
        snapshotSaved = ok;
        savesFailing.store(!ok, std::memory_order_relaxed);
    }

    // Outside the lock, after a failed save. When only the save file is out of reach (read-only or
    // immutable) the backup beside it still takes the newest state, marked newer, so the next
    // start has it even if this run ends before the save works again.
    // Returns whether the backup now holds the snapshot.
    bool KeepInBackup() {
        if (!blockedReason.empty()) return false;
        std::string error;
        if (WritePrefsFileAtomically(paths.backup, snapshot, error, PrefsJournal::Plain,
                                     saveCount + 1)) {
            ++saveCount;
            keptInBackupWarned = false;
            backupGeneration.reset();  // the next good save refreshes it as usual
            return true;
        }
        if (!keptInBackupWarned) {
            keptInBackupWarned = true;
            PrefsLog(PrefsLogLevel::Warning, "could not keep the unsaved progress in the backup " +
                                                 paths.backup + " either: " + error);
        }
        return false;
    }

    // Outside the lock, after a save: the backup is written only from a state that was just
    // saved, so it always holds a good save.
    void RefreshBackupIfDue(bool requested, std::uint64_t saved) {
        if (failing || !snapshotSaved || !blockedReason.empty() || backupGeneration == saved)
            return;
        const bool due =
            requested || !backupGeneration || Clock::now() - lastBackup >= options.backupInterval;
        if (!due) return;
        std::string error;
        if (WritePrefsFileAtomically(paths.backup, snapshot, error, PrefsJournal::Plain)) {
            backupGeneration = saved;
            lastBackup = Clock::now();
        } else {
            PrefsLog(PrefsLogLevel::Warning,
                     "could not refresh the backup " + paths.backup + ": " + error);
            lastBackup = Clock::now();  // try again at the next due moment, not at every save
        }
    }

    void WriterLoop() {
        std::unique_lock lock(mutex);
        Clock::time_point nextSave =
            writeGeneration != savedGeneration ? Clock::now() : Clock::now() + options.saveInterval;
        for (;;) {
            wake.wait_until(lock, nextSave,
                            [&] { return stopping || flushRequested != flushServed; });
            const std::uint64_t ticket = flushRequested;
            const bool flushing = ticket != flushServed;
            const Clock::time_point started = Clock::now();
            if (!flushing && !stopping && started < nextSave) continue;

            bool ok = true;
            if (writeGeneration != savedGeneration) {
                CopySnapshotLocked();
                const std::uint64_t generation = writeGeneration;
                lock.unlock();
                std::string error;
                ok = SaveSnapshot(error);
                ReportOutcome(ok, error);
                unsavedInBackup.store(!ok && KeepInBackup(), std::memory_order_relaxed);
                lock.lock();
                if (ok)
                    savedGeneration = generation;
                else
                    lastError = error;
            }
            if (ok) lastError.clear();
            if (flushing) {
                flushServed = ticket;
                lastFlushOk = ok;
                flushed.notify_all();
            }
            const bool backupAsked = backupRequested || stopping;
            backupRequested = false;
            const std::uint64_t saved = savedGeneration;
            lock.unlock();
            RefreshBackupIfDue(backupAsked, saved);
            lock.lock();
            if (stopping && flushRequested == flushServed) return;
            // Spacing is measured from the start of a save, so a write waits at most one interval
            // plus one save before it is on disk.
            nextSave = std::max(Clock::now(),
                                started + (ok ? options.saveInterval : options.retryInterval));
        }
    }

    // Returns whether the save serving this request succeeded in time.
    bool RequestFlush(bool stop, std::string& error, bool& timedOut) {
        std::unique_lock lock(mutex);
        if (stop) stopping = true;
        const std::uint64_t ticket = ++flushRequested;
        wake.notify_one();
        timedOut =
            !flushed.wait_for(lock, options.flushTimeout, [&] { return flushServed >= ticket; });
        if (timedOut) {
            error = "the save did not finish within " +
                    std::to_string(options.flushTimeout.count()) + " ms";
            return false;
        }
        if (!lastFlushOk) error = lastError;
        return lastFlushOk;
    }
};

PreferencesStore::PreferencesStore(Options options)
    : _shared(std::make_shared<PrefsSharedState>()) {
    PrefsSharedState& state = *_shared;
    if (options.directory.empty()) options.directory = DefaultDataDirectory();
    state.paths = PrefsPathsIn(options.directory);
    state.options = std::move(options);
    state.index.reserve(kExpectedKeys);
    state.keys.reserve(kExpectedKeys);
    state.values.reserve(kExpectedKeys);

    PrefsStartupResult startup = OpenPrefsDirectory(state.paths);
    _notice = std::move(startup.notice);
    if (startup.backupCurrent) state.backupGeneration = 0;
    state.saveCount = startup.generation;
    state.blockedReason = std::move(startup.blockedReason);
    for (PrefsEntry& entry : startup.entries) {
        state.index.emplace(entry.key, static_cast<std::uint32_t>(state.keys.size()));
        state.keys.push_back(std::move(entry.key));
        state.values.push_back(entry.value);
    }
    // Without a valid file on disk the writer saves at once, and reports if it cannot.
    if (!startup.mainFileReady) state.writeGeneration = 1;
    // Opened before the writer starts, which then owns it. Besides sparing the first save an open,
    // this makes the store the last connection to close, which folds the WAL back into the file.
    std::string openError;
    if (startup.mainFileReady && state.blockedReason.empty())
        state.connection.Open(state.paths.main, openError);

    _writer = std::thread([shared = _shared] { shared->WriterLoop(); });
}

PreferencesStore::~PreferencesStore() {
    Close();
}

int PreferencesStore::GetInt(std::string_view key, int defaultValue) const {
    auto bits = _shared->Get(key, PrefsValueType::Int);
    return bits ? static_cast<int>(static_cast<std::int32_t>(*bits)) : defaultValue;
}

int PreferencesStore::GetInt(std::string_view key) const {
    return GetInt(key, 0);
}

float PreferencesStore::GetFloat(std::string_view key, float defaultValue) const {
    auto bits = _shared->Get(key, PrefsValueType::Float);
    return bits ? std::bit_cast<float>(*bits) : defaultValue;
}

void PreferencesStore::SetInt(std::string_view key, int value) {
    _shared->Set(key, {PrefsValueType::Int, static_cast<std::uint32_t>(value)});
}

void PreferencesStore::SetFloat(std::string_view key, float value) {
    _shared->Set(key, {PrefsValueType::Float, std::bit_cast<std::uint32_t>(value)});
}

bool PreferencesStore::HasKey(std::string_view key) const {
    std::lock_guard lock(_shared->mutex);
    return _shared->index.find(key) != _shared->index.end();
}

bool PreferencesStore::FlushNow() {
    if (_closed) return _closeResult;
    // The writer has already logged a failed save once; the caller gets the outcome.
    std::string error;
    bool timedOut = false;
    return _shared->RequestFlush(false, error, timedOut);
}

bool PreferencesStore::Close() {
    if (_closed) return _closeResult;
    _closed = true;
    std::string error;
    bool timedOut = false;
    _closeResult = _shared->RequestFlush(true, error, timedOut);
    if (!timedOut) {
        _writer.join();
    } else {
        // A save stuck in the file system must not hang the exit; the thread keeps the shared state
        // alive and finishes on its own if it can.
        _writer.detach();
    }
    // A final save that did not finish may have left the backup behind the last changes too.
    _closeKeptInBackup =
        !_closeResult && !timedOut && _shared->unsavedInBackup.load(std::memory_order_relaxed);
    if (!_closeResult)
        PrefsLog(
            PrefsLogLevel::Error,
            "preferences could not be saved to " + _shared->paths.main + " at exit: " + error +
                (_closeKeptInBackup ? "; every change is kept in the backup " +
                                          _shared->paths.backup + ", which the next start reads"
                                    : "; changes since the last save are lost"));
    return _closeResult;
}

void PreferencesStore::RequestBackup() {
    std::lock_guard lock(_shared->mutex);
    _shared->backupRequested = true;
}

bool PreferencesStore::SavesFailing() const {
    return _shared->savesFailing.load(std::memory_order_relaxed);
}

bool PreferencesStore::UnsavedKeptInBackup() const {
    if (_closed) return _closeKeptInBackup;
    return _shared->unsavedInBackup.load(std::memory_order_relaxed);
}

bool PreferencesStore::SavesBlocked() const {
    return !_shared->blockedReason.empty();
}

std::string PreferencesStore::SaveProblem() const {
    std::lock_guard lock(_shared->mutex);
    return _shared->lastError;
}

std::string PreferencesStore::FilePath() const {
    return _shared->paths.main;
}

std::vector<std::pair<std::string, PreferencesStore::Value>> PreferencesStore::Snapshot() const {
    std::vector<std::pair<std::string, Value>> result;
    {
        std::lock_guard lock(_shared->mutex);
        result.reserve(_shared->keys.size());
        for (std::size_t slot = 0; slot < _shared->keys.size(); ++slot) {
            const PrefsValue& value = _shared->values[slot];
            if (value.type == PrefsValueType::Int)
                result.emplace_back(_shared->keys[slot],
                                    static_cast<int>(static_cast<std::int32_t>(value.bits)));
            else
                result.emplace_back(_shared->keys[slot], std::bit_cast<float>(value.bits));
        }
    }
    std::sort(result.begin(), result.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return result;
}

}  // namespace cardrive::platform
