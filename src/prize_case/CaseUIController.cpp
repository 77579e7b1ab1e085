/*
 * Switches the case between its three controls so that one is shown at a time. Every change of
 * visibility goes through Show, which sets all three together, so none stays behind from the
 * previous state.
 */
#include "prize_case/CaseUIController.h"

#include "platform/core/GameObject.h"

namespace cardrive {

void CaseUIController::Reflect(platform::TypeBuilder<CaseUIController>& type) {
    type.Field("_watchAdButton", &CaseUIController::_watchAdButton)
        .Field("_startSpinButton", &CaseUIController::_startSpinButton)
        .Field("_takeRewardClaimer", &CaseUIController::_takeRewardClaimer);
}

void CaseUIController::Show(bool watchAd, bool spin, bool claimer) {
    if (platform::Button* b = _watchAdButton.Get()) b->gameObject().SetActive(watchAd);
    if (platform::Button* b = _startSpinButton.Get()) b->gameObject().SetActive(spin);
    if (platform::GameObject* o = _takeRewardClaimer.Get()) o->SetActive(claimer);
}

void CaseUIController::EnableSpinButton() {
    // Show only changes visibility; without this the button would come back unpressable after
    // DisableSpinButton.
    if (platform::Button* b = _startSpinButton.Get()) b->SetInteractable(true);
    Show(false, true, false);
}

void CaseUIController::DisableSpinButton() {
    if (platform::Button* b = _startSpinButton.Get()) b->SetInteractable(false);
}

void CaseUIController::RestartSystem() {
    Show(true, false, false);
}

void CaseUIController::EnableRewardClaimer() {
    Show(false, false, true);
}

}  // namespace cardrive
