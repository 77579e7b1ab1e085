/*
 * Sends each message either to an installed sink or to stderr, with one mutex guarding the sink,
 * the minimum level and the writing. LogCapture installs itself as the sink for its lifetime,
 * collecting text and counts per level, and then puts the previous sink back.
 */
#include "platform/core/Log.h"

#include <cstdio>
#include <mutex>

namespace cardrive::platform {

namespace {
std::mutex& LogMutex() {
    static std::mutex mutex;
    return mutex;
}
Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}
LogLevel& MinimumLevel() {
    static LogLevel level = LogLevel::Info;
    return level;
}
}  // namespace

const char* Log::LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
    std::lock_guard lock(LogMutex());
    // A sink receives every level, as the minimum applies only to stderr. It runs with the lock
    // held, so it must not log or change the sink itself.
    if (CurrentSink()) {
        CurrentSink()(level, message);
        return;
    }
    if (level < MinimumLevel()) return;
    // The length is passed because a string_view need not end in a zero byte.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard lock(LogMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetMinimumLevel(LogLevel level) {
    std::lock_guard lock(LogMutex());
    MinimumLevel() = level;
}

LogCapture::LogCapture() {
    // The sink holds this object's address, so nested captures must end in reverse order of
    // creation for each to restore the right one.
    _previous = Log::SetSink([this](LogLevel level, std::string_view message) {
        _text.append("[").append(Log::LevelName(level)).append("] ");
        _text.append(message).append("\n");
        ++_counts[static_cast<int>(level)];
    });
}

LogCapture::~LogCapture() {
    Log::SetSink(std::move(_previous));
}

bool LogCapture::Contains(std::string_view fragment) const {
    return _text.find(fragment) != std::string::npos;
}

int LogCapture::Count(LogLevel level) const {
    return _counts[static_cast<int>(level)];
}

void LogCapture::Clear() {
    _text.clear();
    for (int& c : _counts) c = 0;
}

}  // namespace cardrive::platform
