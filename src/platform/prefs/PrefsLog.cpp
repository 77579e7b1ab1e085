#include "platform/prefs/PrefsLog.h"

#include <cstdio>
#include <mutex>
#include <string>

namespace cardrive::platform {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

PrefsLogSink& Sink() {
    static PrefsLogSink sink;
    return sink;
}

const char* LevelName(PrefsLogLevel level) {
    switch (level) {
        case PrefsLogLevel::Info:
            return "info";
        case PrefsLogLevel::Warning:
            return "warning";
        case PrefsLogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void SetPrefsLogSink(PrefsLogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void PrefsLog(PrefsLogLevel level, std::string_view message) {
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    std::fprintf(stderr, "[prefs %s] %.*s\n", LevelName(level), static_cast<int>(message.size()),
                 message.data());
}

}  // namespace cardrive::platform
