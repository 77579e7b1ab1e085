#pragma once

#include <functional>
#include <string>

#include "career/AbstractMissionService.h"
#include "platform/core/Routine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cardrive {

// Whole ticks of `tick` seconds in `elapsed`.
long WholeTicks(double elapsed, double tick);

// The mission clock: counts 0.02 s per tick of scaled time while the player has the wheel (so it
// stops while the game is paused or a dialog covers the car), tells its star score and shows
// mm:ss.
class Timer : public AbstractMissionService {
  public:
    static constexpr double TickSeconds = 0.02;

    static void Reflect(platform::TypeBuilder<Timer>& type);

    void EnableService() override;
    void DisableService() override { StopAllRoutines(); }

    float currentTime() const { return _currentTime; }

    // Whole minutes as at least two digits, ":", then the seconds within the minute: 75.3 -> 01:15.
    static std::string FormatClock(float seconds);

    platform::Ref<platform::Text> _timerText;
    std::function<void(float)> _onTimeValueChanged;

  private:
    platform::Routine Tick();
    bool PlayerHasTheWheel();

    float _currentTime = 0.0f;
    // The time is the tick count times the tick, so 1500 ticks read exactly 30 s and a star
    // limit is met on the tick it should be, not one early or late by rounding.
    long _ticks = 0;
    bool _reportedUnbound = false;
};

}  // namespace cardrive
