/*
 * Gives each test a fresh directory and records what the store logs while the test runs. SetUp
 * creates the directory first and then installs a log sink that appends to a list in the fixture.
 * A test opens its store with Options(), which points into that directory, and afterwards checks
 * the files and the recorded lines. The list is guarded by a mutex because lines can arrive from a
 * store's writer thread while the test is reading.
 */
#pragma once
// A temporary data directory per test and a capture of the store's log lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsLog.h"

namespace cardrive::platform::testing {

struct LogLine {
    PrefsLogLevel level;
    std::string text;
};

// A file that cannot be opened gives an empty string, just as an empty file does.
inline std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Order follows the directory iterator, which is unspecified. Passing 0 to rfind allows a match
// only at the start of the name: "a-b" is found for "a-" but "x-a-b" is not.
inline std::vector<std::filesystem::path> FilesStartingWithPrefix(
    const std::filesystem::path& directory, const std::string& prefix) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().filename().string().rfind(prefix, 0) == 0) found.push_back(entry.path());
    return found;
}

class PrefsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "prefs-test-XXXXXX").string();
        // mkdtemp replaces the XXXXXX in place, so the path is copied to _dir only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        _dir = pattern;
        SetPrefsLogSink([this](PrefsLogLevel level, std::string_view text) {
            std::lock_guard lock(_logMutex);
            _log.push_back({level, std::string(text)});
        });
    }

    void TearDown() override {
        // The sink holds `this`, so it is replaced before the fixture is destroyed.
        SetPrefsLogSink({});
        std::error_code ignored;
        std::filesystem::remove_all(_dir, ignored);
    }

    PreferencesStore::Options Options() const {
        PreferencesStore::Options options;
        options.directory = _dir.string();
        return options;
    }

    std::filesystem::path MainFile() const { return _dir / "prefs.sqlite3"; }
    std::filesystem::path BackupFile() const { return _dir / "prefs.backup.sqlite3"; }

    // Lines of `level` that contain `part`.
    std::vector<std::string> LogLines(PrefsLogLevel level, const std::string& part = {}) {
        std::lock_guard lock(_logMutex);
        std::vector<std::string> lines;
        for (const LogLine& line : _log)
            if (line.level == level && line.text.find(part) != std::string::npos)
                lines.push_back(line.text);
        return lines;
    }

    std::vector<std::filesystem::path> FilesStartingWith(const std::string& prefix) const {
        return FilesStartingWithPrefix(_dir, prefix);
    }

    std::filesystem::path _dir;

  private:
    std::mutex _logMutex;
    std::vector<LogLine> _log;
};

}  // namespace cardrive::platform::testing
