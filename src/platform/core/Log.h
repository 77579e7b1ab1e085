#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace cardrive::platform {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The one logger of the game. Lines go to stderr unless a sink is installed (tests capture
// them that way). Secrets never go through here: callers pass what may be shown.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Write(LogLevel level, std::string_view message);
    static void Debug(std::string_view message) { Write(LogLevel::Debug, message); }
    static void Info(std::string_view message) { Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Write(LogLevel::Error, message); }

    // Replaces the output; returns the previous sink. An empty sink restores stderr.
    static Sink SetSink(Sink sink);
    static void SetMinimumLevel(LogLevel level);
    static const char* LevelName(LogLevel level);
};

// Collects log lines while alive, for tests and for the automation runner.
class LogCapture {
  public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::string& Text() const { return _text; }
    bool Contains(std::string_view fragment) const;
    int Count(LogLevel level) const;
    void Clear();

  private:
    Log::Sink _previous;
    std::string _text;
    int _counts[4] = {0, 0, 0, 0};
};

}  // namespace cardrive::platform
