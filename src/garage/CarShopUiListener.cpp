/*
 * Puts the lock panel of a car on screen and takes it away again, disabling a set of other buttons
 * in between. InitializeLock comes first: it creates the panel, makes it the current one and
 * blocks the buttons, and AddBuyButton and AddProgress then add to that panel. DestroyUIAction
 * ends the cycle by destroying the panel and restoring the buttons. The states saved in
 * _interactableBefore double as the sign that buttons are blocked.
 */
#include "garage/CarShopUiListener.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/ui/Image.h"
#include "shell/PopUpController.h"

namespace cardrive {

using platform::Log;

void CarLockPrefab::Reflect(platform::TypeBuilder<CarLockPrefab>& type) {
    type.Field("_label", &CarLockPrefab::_label)
        .Field("_buttonPrefab", &CarLockPrefab::_buttonPrefab)
        .Field("_buttonRoot", &CarLockPrefab::_buttonRoot)
        .Field("_progressPrefab", &CarLockPrefab::_progressPrefab)
        .Field("_progressRoot", &CarLockPrefab::_progressRoot);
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
        // The subscription is tied to the copy rather than to the panel. An empty action is not
        // subscribed, which leaves a button that shows its text and does nothing through this
        // path.
        if (_buy) button->onClick.Subscribe(copy, std::move(_buy));
    }
    if (auto* text = copy->GetComponentInChildren<platform::Text>(true))
        text->SetText(ButtonDescription);
}

void CarLockPrefab::AddProgress(float fraction, const std::string& description) {
    platform::GameObject* root = _progressRoot.Get();
    if (!_progressPrefab || !root) {
        Log::Error("CarLockPrefab on '" + gameObject().name() +
                   "': no progress template or progress root; '" + description + "' is not shown");
        return;
    }
    platform::GameObject* copy =
        platform::Instantiate(world(), _progressPrefab, &root->transform());
    if (!copy) return;
    // The bar is the child named "Fill" (a track may lie under it), else the first image.
    platform::GameObject* fill = copy->FindChild("Fill");
    // The first image is used only when there is no "Fill" child. A "Fill" child without an image
    // leaves the bar untouched, but the text is still set.
    auto* bar = fill ? fill->GetComponent<platform::Image>()
                     : copy->GetComponentInChildren<platform::Image>(true);
    if (bar) bar->SetFillAmount(fraction);
    if (auto* text = copy->GetComponentInChildren<platform::Text>(true)) text->SetText(description);
}

void CarShopUiListener::Reflect(platform::TypeBuilder<CarShopUiListener>& type) {
    type.Field("_lock", &CarShopUiListener::_lock)
        .Field("_buttonsToOff", &CarShopUiListener::_buttonsToOff)
        .Operation("DestroyUIAction", &CarShopUiListener::DestroyUIAction);
}

void CarShopUiListener::BlockButtons() {
    // A second panel over the first keeps the states from before the first.
    const bool blocked = !_interactableBefore.empty();
    // One entry per listed button, so both loops can use the same index; an entry whose button is
    // missing just stays true.
    if (!blocked) _interactableBefore.assign(_buttonsToOff.size(), true);
    for (std::size_t i = 0; i < _buttonsToOff.size(); ++i) {
        platform::Button* b = _buttonsToOff[i].Get();
        if (!b) continue;
        // With one button on and one off, true and false are saved and both go off. A second panel
        // skips this line; otherwise it would save false for both, and the first button would stay
        // off after closing.
        if (!blocked) _interactableBefore[i] = b->interactable();
        b->SetInteractable(false);
    }
}

void CarShopUiListener::RestoreButtons() {
    // Nothing was blocked: the buttons are someone else's business.
    if (_interactableBefore.empty()) return;
    // Relies on _buttonsToOff keeping its size and order since BlockButtons, because states are
    // matched to buttons by position.
    for (std::size_t i = 0; i < _buttonsToOff.size(); ++i) {
        platform::Button* b = _buttonsToOff[i].Get();
        if (b) b->SetInteractable(_interactableBefore[i]);
    }
    // Empty again means not blocked, so the next panel saves fresh states and a repeated restore
    // does nothing.
    _interactableBefore.clear();
}

void CarShopUiListener::InitializeLock(const CarShopData& _data) {
    if (!_lock) {
        Log::Error("CarShopUiListener on '" + gameObject().name() + "': no lock panel template");
        return;
    }
    platform::GameObject* copy = platform::Instantiate(world(), _lock);
    CarLockPrefab* panel = copy ? copy->GetComponent<CarLockPrefab>() : nullptr;
    // The new panel is checked before the shown one is destroyed, so a bad template leaves the
    // current panel and the blocked buttons as they were.
    if (!panel) {
        Log::Error("lock panel template '" + _lock.key + "' has no CarLockPrefab on its root");
        if (copy) world().Destroy(copy);
        return;
    }
    // Only one panel is ever on screen: a new one replaces the one shown.
    if (CarLockPrefab* shown = _currentLock.Get()) world().Destroy(&shown->gameObject());
    // Replaced without RestoreButtons, so the buttons stay blocked across the change and
    // BlockButtons below keeps the first saved states.
    _currentLock = platform::Ref<CarLockPrefab>(panel);
    panel->InitializePanel(_data);
    BlockButtons();
}

void CarShopUiListener::AddBuyButton(std::function<void()> _buy,
                                     const std::string& _buttonDescription) {
    // With no panel on screen the button is dropped silently, for example after InitializeLock has
    // failed.
    if (CarLockPrefab* panel = _currentLock.Get())
        panel->AddBuyButton(std::move(_buy), _buttonDescription);
}

void CarShopUiListener::AddBuyButton(const std::string& _buttonDescription) {
    // The explicit empty function selects the overload with an action, which adds a button without
    // a click listener.
    AddBuyButton(std::function<void()>{}, _buttonDescription);
}

void CarShopUiListener::AddProgress(float fraction, const std::string& description) {
    if (CarLockPrefab* panel = _currentLock.Get()) panel->AddProgress(fraction, description);
}

void CarShopUiListener::DisplayUnlockPopUp(const std::string& congratulationText) {
    PopUpController::ShowUnlockPopUp(world(), congratulationText);
}

// Can be called with no panel open: the destruction is skipped and RestoreButtons returns early if
// nothing is blocked.
void CarShopUiListener::DestroyUIAction() {
    if (CarLockPrefab* panel = _currentLock.Get()) world().Destroy(&panel->gameObject());
    // Cleared at once, since a destroyed object lasts until the end of the frame and later
    // additions must not reach the closing panel.
    _currentLock.Reset();
    RestoreButtons();
}

}  // namespace cardrive
