/*
 * Shows the shared dialogs by copying templates held on one host object. Start keeps the host
 * alive across scene changes and publishes it in _instance; the static Show functions then go
 * through Raise, which finds the host, copies the template and returns the dialog component of the
 * copy.
 */
#include "shell/PopUpController.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "shell/PopUpDialogs.h"

namespace cardrive {

using namespace platform;

Ref<PopUpController> PopUpController::_instance;

namespace {
// The template is named by a member pointer because the host is looked up only inside; fieldName
// serves the log messages. T must sit on the root object of the copy, as GetComponent is asked
// there.
template <class T>
T* Raise(World& world, const TemplateRef PopUpController::*field, const char* fieldName) {
    PopUpController* host = PopUpController::_instance.Get();
    if (!host) {
        Log::Error(
            std::string("cannot show a dialog: no PopUpController has started (it belongs in the "
                        "start scene)"));
        return nullptr;
    }
    const TemplateRef& templ = host->*field;
    if (!templ) {
        Log::Error(std::string("PopUpController.") + fieldName + " has no template ('" + templ.key +
                   "')");
        return nullptr;
    }
    GameObject* copy = Instantiate(world, templ);
    if (!copy) return nullptr;
    T* dialog = copy->GetComponent<T>();
    if (!dialog)
        Log::Warning(std::string("the template of PopUpController.") + fieldName + " ('" +
                     templ.key + "') has no dialog component at its root");
    return dialog;
}
}  // namespace

void PopUpController::Reflect(TypeBuilder<PopUpController>& type) {
    type.Field("_adPopUp", &PopUpController::_adPopUp)
        .Field("_unlockPopUp", &PopUpController::_unlockPopUp);
}

void PopUpController::Start() {
    world().MarkPersistent(&gameObject());
    _instance = Ref<PopUpController>(this);
}

AdsPopUp* PopUpController::ShowAdsPopUp(World& world) {
    return Raise<AdsPopUp>(world, &PopUpController::_adPopUp, "_adPopUp");
}

UnlockPopUP* PopUpController::ShowUnlockPopUp(World& world, std::string congratulationText) {
    UnlockPopUP* dialog = Raise<UnlockPopUP>(world, &PopUpController::_unlockPopUp, "_unlockPopUp");
    // Raise may return null, so the text is set only on a dialog that exists, and the caller has
    // to test the returned pointer too.
    if (dialog) dialog->Initilize(std::move(congratulationText));
    return dialog;
}

}  // namespace cardrive
