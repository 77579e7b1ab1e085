/*
 * Passes each preferences message to the installed sink, or to the engine log with a "prefs: "
 * prefix when the sink is empty. One mutex covers both the replacement and the call, so a sink is
 * never swapped while it runs.
 */
#include "platform/prefs/PrefsLog.h"

#include <mutex>
#include <string>

#include "platform/core/Log.h"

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

}  // namespace

void SetPrefsLogSink(PrefsLogSink sink) {
    std::lock_guard lock(SinkMutex());
    Sink() = std::move(sink);
}

void PrefsLog(PrefsLogLevel level, std::string_view message) {
    // Held while the sink runs, so a sink must not call PrefsLog or SetPrefsLogSink itself.
    std::lock_guard lock(SinkMutex());
    if (Sink()) {
        Sink()(level, message);
        return;
    }
    // Indexed by the numeric value of PrefsLogLevel, so the order here must follow that enum.
    static constexpr LogLevel kLevels[] = {LogLevel::Info, LogLevel::Warning, LogLevel::Error};
    Log::Write(kLevels[static_cast<int>(level)], std::string("prefs: ").append(message));
}

}  // namespace cardrive::platform
