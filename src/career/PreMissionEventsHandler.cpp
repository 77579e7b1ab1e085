/*
 * Runs a list of events strictly one after another and then calls a final action. Each event's
 * routine is polled once per frame through its handle, and the next one starts only when that
 * handle stops running.
 */
#include "career/PreMissionEventsHandler.h"

#include "platform/core/GameObject.h"

namespace cardrive {

void PreMissionEventsHandler::Reflect(platform::TypeBuilder<PreMissionEventsHandler>& type) {
    type.Field("_events", &PreMissionEventsHandler::_events);
}

platform::Routine PreMissionEventsHandler::StartEvents(std::function<void()> _finalAction) {
    return Run(_events, std::move(_finalAction));
}

platform::Routine PreMissionEventsHandler::Run(std::vector<platform::Ref<PremissionEvent>> events,
                                               std::function<void()> finalAction) {
    for (const platform::Ref<PremissionEvent>& entry : events) {
        PremissionEvent* event = entry.Get();
        // An empty entry or one about to be destroyed is skipped, so it cannot hold up the final
        // action.
        if (!event || event->gameObject().IsDestroyPending()) continue;
        // Hosted by the event itself: its routine ends with it rather than outliving it.
        platform::RoutineHandle run = event->StartRoutine(event->StartEvent());
        while (run.IsRunning()) co_await platform::NextFrame{};
    }
    // Calling an empty std::function would throw, so the action may be left out.
    if (finalAction) finalAction();
}

}  // namespace cardrive
