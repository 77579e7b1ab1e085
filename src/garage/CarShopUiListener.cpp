#include "garage/CarShopUiListener.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "shell/PopUpController.h"

namespace cardrive {

using platform::Log;

void CarLockPrefab::Reflect(platform::TypeBuilder<CarLockPrefab>& type) {
    type.Field("_label", &CarLockPrefab::_label)
        .Field("_buttonPrefab", &CarLockPrefab::_buttonPrefab)
        .Field("_buttonRoot", &CarLockPrefab::_buttonRoot);
}

void CarLockPrefab::InitializePanel(const CarShopData& data) {
    if (platform::Text* label = _label.Get()) label->SetText(data.ShopDescription);
}

void CarLockPrefab::AddBuyButton(std::function<void()> _buy, const std::string& ButtonDescription) {
    platform::GameObject* root = _buttonRoot.Get();
    if (!_buttonPrefab || !root) {
        Log::Error("CarLockPrefab on '" + gameObject().name() +
                   "': no button template or button root");
        return;
    }
    platform::GameObject* copy = platform::Instantiate(world(), _buttonPrefab, &root->transform());
    if (!copy) return;
    if (auto* button = copy->GetComponentInChildren<platform::Button>(true)) {
        if (_buy) button->onClick.Subscribe(copy, std::move(_buy));
    }
    if (auto* text = copy->GetComponentInChildren<platform::Text>(true))
        text->SetText(ButtonDescription);
}

void CarShopUiListener::Reflect(platform::TypeBuilder<CarShopUiListener>& type) {
    type.Field("_lock", &CarShopUiListener::_lock)
        .Field("_buttonsToOff", &CarShopUiListener::_buttonsToOff)
        .Operation("DestroyUIAction", &CarShopUiListener::DestroyUIAction);
}

void CarShopUiListener::SetButtonsInteractable(bool interactable) {
    for (const auto& ref : _buttonsToOff) {
        if (platform::Button* b = ref.Get()) b->SetInteractable(interactable);
    }
}

void CarShopUiListener::InitializeLock(const CarShopData& _data) {
    if (!_lock) {
        Log::Error("CarShopUiListener on '" + gameObject().name() + "': no lock panel template");
        return;
    }
    platform::GameObject* copy = platform::Instantiate(world(), _lock);
    CarLockPrefab* panel = copy ? copy->GetComponent<CarLockPrefab>() : nullptr;
    if (!panel) {
        Log::Error("lock panel template '" + _lock.key + "' has no CarLockPrefab on its root");
        if (copy) world().Destroy(copy);
        return;
    }
    _currentLock = platform::Ref<CarLockPrefab>(panel);
    panel->InitializePanel(_data);
    SetButtonsInteractable(false);
}

void CarShopUiListener::AddBuyButton(std::function<void()> _buy,
                                     const std::string& _buttonDescription) {
    if (CarLockPrefab* panel = _currentLock.Get())
        panel->AddBuyButton(std::move(_buy), _buttonDescription);
}

void CarShopUiListener::AddBuyButton(const std::string& _buttonDescription) {
    AddBuyButton(std::function<void()>{}, _buttonDescription);
}

void CarShopUiListener::DisplayUnlockPopUp(const std::string& congratulationText) {
    PopUpController::ShowUnlockPopUp(world(), congratulationText);
}

void CarShopUiListener::DestroyUIAction() {
    if (CarLockPrefab* panel = _currentLock.Get()) world().Destroy(&panel->gameObject());
    _currentLock.Reset();
    SetButtonsInteractable(true);
}

}  // namespace cardrive
