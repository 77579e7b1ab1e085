#include "career/ParkingTimer.h"

#include <algorithm>
#include <string>

#include "career/Timer.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cardrive {

using platform::Ref;
using platform::Routine;

void ParkingTimer::Reflect(platform::TypeBuilder<ParkingTimer>& type) {
    // A stay of no time would win the moment the car touches the bay.
    type.Field("_text", &ParkingTimer::_text)
        .Field("_timeToWin", &ParkingTimer::_timeToWin)
        .Range(platform::NumberRange::Positive());
}

Routine ParkingTimer::CheckTime() {
    return Run(Ref<ParkingTimer>(this));
}

void ParkingTimer::TrackRun(platform::RoutineHandle run) {
    // A new entry counts the whole time again: the run before it has no say any more.
    if (_run.IsRunning()) _run.Stop();
    _run = std::move(run);
}

void ParkingTimer::CancelCheck() {
    if (_run.IsRunning()) _run.Stop();
    gameObject().SetActive(false);
}

Routine ParkingTimer::Run(Ref<ParkingTimer> self) {
    ParkingTimer* timer = self.Get();
    if (!timer || !timer->IsEnabled) co_return;
    const float step = timer->world().time().fixedDeltaTime;
    const float timeToWin = timer->_timeToWin;
    timer->_isCompleted = false;
    // Elapsed time as whole steps of scaled time times the step length, so it meets _timeToWin
    // exactly rather than drifting past it by rounding, and keeps pace at any frame rate.
    const double start = timer->world().time().time;
    long steps = 0;
    while (static_cast<float>(steps) * step < timeToWin) {
        timer = self.Get();
        if (!timer || !timer->gameObject().ActiveInHierarchy()) co_return;
        const float left = timeToWin - static_cast<float>(steps + 1) * step;
        if (platform::Text* text = timer->_text.Get())
            text->SetText(std::to_string(static_cast<int>(left) + 1));
        co_await platform::WaitSeconds{step};
        timer = self.Get();
        if (!timer) co_return;
        steps = std::max(steps + 1, WholeTicks(timer->world().time().time - start, step));
    }
    timer = self.Get();
    if (timer && timer->gameObject().ActiveInHierarchy()) timer->_isCompleted = true;
}

}  // namespace cardrive
