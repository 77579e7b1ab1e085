#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

class AdsPopUp;
class UnlockPopUP;

// The persistent host of the shared dialogs' templates. A dialog is shown by creating a copy
// of its template as a top-level object of the active scene, and closed by destroying the copy.
class PopUpController : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<PopUpController>& type);

    void Start() override;

    // The host that started last; empty until one has started.
    static platform::Ref<PopUpController> _instance;

    // Raise a dialog through the host; null (with a log line) when no host has started or its
    // template is missing.
    static AdsPopUp* ShowAdsPopUp(platform::World& world);
    static UnlockPopUP* ShowUnlockPopUp(platform::World& world, std::string congratulationText);

    platform::TemplateRef _adPopUp;
    platform::TemplateRef _unlockPopUp;
};

}  // namespace cardrive
