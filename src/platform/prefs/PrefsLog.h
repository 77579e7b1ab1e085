#pragma once
// Logging of the preferences store. Kept to this folder so the store builds before the
// engine logger exists; the sink is replaceable so tests (and later the engine) receive
// every message.
#include <functional>
#include <string_view>

namespace cardrive::platform {

enum class PrefsLogLevel { Info, Warning, Error };

using PrefsLogSink = std::function<void(PrefsLogLevel, std::string_view)>;

// Replaces the sink; an empty function restores the default (stderr). Thread-safe.
void SetPrefsLogSink(PrefsLogSink sink);

// Called from the game thread and from the store's writer thread.
void PrefsLog(PrefsLogLevel level, std::string_view message);

}  // namespace cardrive::platform
