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

    const std::string& RestoreNotice() const { return _notice; }
    std::string FilePath() const;
    std::vector<std::pair<std::string, Value>> Snapshot() const;  // sorted by key

  private:
    std::shared_ptr<PrefsSharedState> _shared;
    std::thread _writer;
    std::string _notice;
    bool _closed = false;
    bool _closeResult = true;
};

}  // namespace cardrive::platform
