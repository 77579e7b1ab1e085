#include "career/WinConditionsChecker.h"

#include "platform/core/GameObject.h"

namespace cardrive {

void WinConditionsChecker::Initialize(std::vector<platform::Ref<IWinEventListener>> services) {
    _services = std::move(services);
    IsEnabled = true;
    StartRoutine(CheckConditions());
}

void WinConditionsChecker::Disable() {
    StopAllRoutines();
    IsEnabled = false;
}

platform::Routine WinConditionsChecker::CheckConditions() {
    while (gameObject().ActiveInHierarchy() && IsEnabled) {
        bool pass = true;
        // Each listener not yet completed costs the pass a frame; a win needs one pass that
        // finds them all completed without waiting.
        for (std::size_t i = 0; i < _services.size(); ++i) {
            IWinEventListener* listener = _services[i].Get();
            if (!listener || !listener->IsCompleted()) {
                pass = false;
                co_await platform::NextFrame{};
            }
        }
        if (pass) IsEnabled = false;
    }
    if (!IsEnabled) Win.Invoke();
}

}  // namespace cardrive
