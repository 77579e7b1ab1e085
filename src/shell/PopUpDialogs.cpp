#include "shell/PopUpDialogs.h"

#include "platform/core/World.h"
#include "shell/SceneLoaderSystem.h"

namespace cardrive {

using namespace platform;

void AdsPopUp::Reflect(TypeBuilder<AdsPopUp>& type) {
    type.Field("_label", &AdsPopUp::_label)
        .Operation("Initilize", &AdsPopUp::Initilize)
        .Operation("Return", &AdsPopUp::Return);
}

void AdsPopUp::Initilize(std::string congratulationText) {
    if (Text* label = _label.Get()) label->SetText(std::move(congratulationText));
}

void AdsPopUp::Return() {
    world().Destroy(&gameObject());
}

void UnlockPopUP::Reflect(TypeBuilder<UnlockPopUP>& type) {
    type.Field("_label", &UnlockPopUP::_label)
        .Operation("Initilize", &UnlockPopUP::Initilize)
        .Operation("Return", &UnlockPopUP::Return);
}

void UnlockPopUP::Initilize(std::string congratulationText) {
    if (Text* label = _label.Get()) label->SetText(std::move(congratulationText));
}

void UnlockPopUP::Return() {
    world().Destroy(&gameObject());
}

void InternetPopUp::Reflect(TypeBuilder<InternetPopUp>& type) {
    type.Operation("TryAgain", &InternetPopUp::TryAgain);
}

void InternetPopUp::TryAgain() {
    SceneLoaderSystem::RestartScene(world());
}

}  // namespace cardrive
