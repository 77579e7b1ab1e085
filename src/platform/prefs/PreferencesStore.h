#pragma once
// The game's persistent map from text keys to 32-bit integers and floats. Writes only touch
// memory; a background writer saves the whole state to SQLite at most every saveInterval, and
// the platform calls FlushNow at the moments that must not lose anything.
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace cardrive::platform {

struct PrefsSharedState;  // shared with the writer thread; outlives the store if a save hangs at
                          // exit

class PreferencesStore {
  public:
    struct Options {
        std::string directory;  // empty: DefaultDataDirectory()
        std::chrono::milliseconds saveInterval{100};
        std::chrono::milliseconds retryInterval{1000};  // after a failed save
        std::chrono::milliseconds flushTimeout{5000};   // FlushNow and Close give up after this
        // The backup is refreshed from the last good save at exit, at RequestBackup (a scene
        // change) and during play at most this often.
        std::chrono::milliseconds backupInterval{std::chrono::minutes(3)};
        // Test seam: asked before each save; a non-empty text fails that save with this message,
        // the way a full disk or an I/O error would.
        std::function<std::string()> saveFault;
    };

    using Value = std::variant<int, float>;

    explicit PreferencesStore(Options options);
    PreferencesStore(const PreferencesStore&) = delete;
    PreferencesStore& operator=(const PreferencesStore&) = delete;
    ~PreferencesStore();  // Close()

    int GetInt(std::string_view key, int defaultValue) const;
    int GetInt(std::string_view key) const;  // absent reads 0
    float GetFloat(std::string_view key, float defaultValue) const;
    void SetInt(std::string_view key, int value);
    void SetFloat(std::string_view key, float value);
    bool HasKey(std::string_view key) const;

    // Platform only (pause, focus loss, scene change, purchase, exit): blocks until everything
    // written before the call is durable; false when the save failed or timed out.
    bool FlushNow();
    // Final flush and stop of the writer; a failure is logged as an error and returned. Idempotent.
    bool Close();
    // Asks the writer to refresh the backup from the next good save (a clean moment such as a
    // scene change); it never delays the save itself.
    void RequestBackup();

    // True while saves fail (a full disk, a read-only folder or file): every change is kept in
    // memory and the writer keeps retrying. Cheap enough to ask every frame.
    bool SavesFailing() const;
    // True while saves fail but the backup beside the save took every change up to the last
    // attempt (a read-only or immutable save file; on a full disk only if the failed save gave
    // back room): the next start reads it, so nothing is lost. After Close, whether that held for
    // the final save.
    bool UnsavedKeptInBackup() const;
    // True when this run must not write the save at all (it could not be read, or set aside);
    // the restore notice has told the player.
    bool SavesBlocked() const;
    // Why the last save failed; empty once a save succeeds.
    std::string SaveProblem() const;

    const std::string& RestoreNotice() const { return _notice; }
    std::string FilePath() const;
    std::vector<std::pair<std::string, Value>> Snapshot() const;  // sorted by key

  private:
    std::shared_ptr<PrefsSharedState> _shared;
    std::thread _writer;
    std::string _notice;
    bool _closed = false;
    bool _closeResult = true;
    bool _closeKeptInBackup = false;
};

}  // namespace cardrive::platform
