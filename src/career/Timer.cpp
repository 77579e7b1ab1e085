#include "career/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive {

void Timer::Reflect(platform::TypeBuilder<Timer>& type) {
    type.Field("_timerText", &Timer::_timerText);
}

void Timer::EnableService() {
    StartRoutine(Tick());
}

long WholeTicks(double elapsed, double tick) {
    // The margin keeps 30 s of 0.02 s ticks at 1500, not 1499 by rounding.
    return static_cast<long>(std::floor(elapsed / tick + 1e-6));
}

std::string Timer::FormatClock(float seconds) {
    const long whole = static_cast<long>(std::floor(std::max(0.0f, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

platform::Routine Timer::Tick() {
    if (platform::Text* text = _timerText.Get()) text->SetText("0");
    const double start = world().time().time;
    while (gameObject().ActiveInHierarchy()) {
        co_await platform::WaitSeconds{TickSeconds};
        // Every whole tick of scaled time since the start: a frame longer than a tick holds
        // several, so the clock keeps pace with the game at any frame rate.
        _ticks = std::max(_ticks + 1, WholeTicks(world().time().time - start, TickSeconds));
        _currentTime = static_cast<float>(static_cast<double>(_ticks) * TickSeconds);
        if (_onTimeValueChanged) {
            _onTimeValueChanged(_currentTime);
        } else if (!_reportedUnbound) {
            // An authoring fault the content check names; the clock still runs.
            _reportedUnbound = true;
            platform::Log::Error("mission clock '" + gameObject().name() +
                                 "' ticks with no star score bound to it");
        }
        if (platform::Text* text = _timerText.Get()) text->SetText(FormatClock(_currentTime));
    }
}

}  // namespace cardrive
