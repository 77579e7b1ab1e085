/*
 * Carries out the button actions of three dialogs, which Reflect registers by name. Two of them
 * put a given text in their label and close by destroying their own object; the no-connection
 * dialog either restarts the scene or turns the probe off.
 */
#include "shell/PopUpDialogs.h"

#include <vector>

#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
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
    // A dialog without a label still shows; the text is dropped without a log line.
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
    type.Operation("TryAgain", &InternetPopUp::TryAgain)
        .Operation("PlayOffline", &InternetPopUp::PlayOffline);
}

void InternetPopUp::TryAgain() {
    // The restart is held back for a moment, so the dialog stays up until the reloaded scene
    // activates.
    SceneLoaderSystem::RestartScene(world());
}

void InternetPopUp::PlayOffline() {
    // An empty probe address is the check turned off; it holds for this run only, as the
    // address comes from the project again at the next start.
    if (AppPlatform* app = AppPlatform::Of(world())) app->SetProbeUrl({});
    // Several copies can be open, one for each failed probe. They are gathered before any is
    // destroyed, and this dialog can be among them, so nothing after the loop uses its members.
    std::vector<InternetPopUp*> dialogs;
    world().FindObjectsOfType(dialogs, false);
    for (InternetPopUp* dialog : dialogs) world().Destroy(&dialog->gameObject());
    Log::Info("playing offline: the connection is not checked again until the game restarts");
}

}  // namespace cardrive
