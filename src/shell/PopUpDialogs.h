#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cardrive {

// The dialog raised when a purchase cannot be paid. Its buttons call Return.
class AdsPopUp : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<AdsPopUp>& type);
    void Initilize(std::string congratulationText);
    // Closes this copy only.
    void Return();

    platform::Ref<platform::Text> _label;
};

// The car unlock congratulation.
class UnlockPopUP : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<UnlockPopUP>& type);
    void Initilize(std::string congratulationText);
    void Return();

    platform::Ref<platform::Text> _label;
};

// The no-connection dialog. Trying again reloads the active scene, which also removes the dialog
// (it belongs to that scene) and starts a new probe.
class InternetPopUp : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<InternetPopUp>& type);
    void TryAgain();
    // The way on without a connection: turns the connectivity check off until the game
    // starts again and closes every no-connection dialog.
    void PlayOffline();
};

}  // namespace cardrive
