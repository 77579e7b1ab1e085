#pragma once

#include <vector>

#include "career/IWinEventListener.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// Watches a mission's win listeners once per frame and raises Win, once, in the first pass
// that finds every one of them completed.
class WinConditionsChecker : public platform::Component {
  public:
    void Initialize(std::vector<platform::Ref<IWinEventListener>> services);
    void Disable();

    bool IsEnabled = false;
    platform::Event<> Win;

  private:
    platform::Routine CheckConditions();

    std::vector<platform::Ref<IWinEventListener>> _services;
};

}  // namespace cardrive
