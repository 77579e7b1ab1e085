#include "career/Timer.h"

#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

namespace cardrive {

void Timer::Reflect(platform::TypeBuilder<Timer>& type) {
    type.Field("_timerText", &Timer::_timerText);
}

void Timer::EnableService() {
    StartRoutine(Tick());
}

std::string Timer::FormatClock(float seconds) {
    const long whole = static_cast<long>(std::floor(std::max(0.0f, seconds)));
    char text[32];
    std::snprintf(text, sizeof text, "%02ld:%02ld", whole / 60, whole % 60);
    return text;
}

platform::Routine Timer::Tick() {
    if (platform::Text* text = _timerText.Get()) text->SetText("0");
    while (gameObject().ActiveInHierarchy()) {
        co_await platform::WaitSeconds{TickSeconds};
        ++_ticks;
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
