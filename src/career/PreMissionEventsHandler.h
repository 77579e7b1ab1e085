#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// A step that runs before a mission starts; the step is over when its routine ends.
class PremissionEvent : public platform::Component {
  public:
    virtual platform::Routine StartEvent() = 0;
};

// Runs the scene's pre-mission events in order, then starts the mission.
class PreMissionEventsHandler : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<PreMissionEventsHandler>& type);

    // With no event to run, _finalAction runs at once, inside the call that starts the routine.
    platform::Routine StartEvents(std::function<void()> _finalAction);

    std::vector<platform::Ref<PremissionEvent>> _events;

  private:
    // Works on a copy of the list, so the handler may go while the events run.
    static platform::Routine Run(std::vector<platform::Ref<PremissionEvent>> events,
                                 std::function<void()> finalAction);
};

}  // namespace cardrive
