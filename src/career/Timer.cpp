#include "career/Timer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"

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

bool Timer::PlayerHasTheWheel() {
    const platform::PlayerInput* input = platform::PlayerInput::Of(world());
    return !input || !input->ControlsCovered();
}

platform::Routine Timer::Tick() {
    if (platform::Text* text = _timerText.Get()) text->SetText("0");
    // Scaled seconds in which the player could drive: a dialog or an ad over the car (which
    // blocks its controls) holds the clock, as the pause does, so no star is lost to it.
    double played = 0.0;
    while (gameObject().ActiveInHierarchy()) {
        co_await platform::NextFrame{};
        if (PlayerHasTheWheel()) played += world().time().deltaTime;
        // Every whole tick played so far: a frame longer than a tick holds several, so the
        // clock keeps pace with the game at any frame rate.
        const long ticks = WholeTicks(played, TickSeconds);
        if (ticks == _ticks) continue;
        _ticks = ticks;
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
