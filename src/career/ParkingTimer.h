#pragma once

#include "career/AbstractMissionService.h"
#include "career/IWinEventListener.h"
#include "platform/core/Routine.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cardrive {

// The win condition of a parking mission: completes once the car has stayed in its parking
// place for _timeToWin seconds, counting the whole seconds left on its text meanwhile. Its
// object is shown only while a run counts.
class ParkingTimer : public AbstractMissionService, public IWinEventListener {
  public:
    static void Reflect(platform::TypeBuilder<ParkingTimer>& type);

    void EnableService() override { IsEnabled = true; }
    void DisableService() override { IsEnabled = false; }
    bool IsCompleted() const override { return _isCompleted; }
    void SetIsCompleted(bool completed) override { _isCompleted = completed; }

    // A new timing run; the parking place hosts it and hands its handle back with TrackRun.
    platform::Routine CheckTime();
    void TrackRun(platform::RoutineHandle run);
    // Ends the run in progress and hides the countdown. IsCompleted keeps its value.
    void CancelCheck();

    platform::Ref<platform::Text> _text;
    float _timeToWin = 3.0f;
    bool IsEnabled = false;

  private:
    // Static, with the timer by reference: the run belongs to the parking place, which may
    // outlive the timer.
    static platform::Routine Run(platform::Ref<ParkingTimer> self);

    bool _isCompleted = false;
    platform::RoutineHandle _run;
};

}  // namespace cardrive
