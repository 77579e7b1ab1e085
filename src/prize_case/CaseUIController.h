#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace cardrive {

// The case's controls: the video that unlocks a spin, the spin itself, and taking the prize.
// Only the spin component switches them.
class CaseUIController : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CaseUIController>& type);

    void EnableSpinButton();
    void DisableSpinButton();
    void RestartSystem();
    void EnableRewardClaimer();

    platform::Ref<platform::Button> _watchAdButton;
    platform::Ref<platform::Button> _startSpinButton;
    platform::Ref<platform::GameObject> _takeRewardClaimer;

  private:
    void Show(bool watchAd, bool spin, bool claimer);
};

}  // namespace cardrive
