/*
 * Runs the item shop's screen: it makes a button for each item, marks it from the saved state and
 * turns presses into calls on the shop. Pressing a tile first moves its state on and shows the
 * matching buy, apply or applied button, then previews the item and binds buy and apply to its
 * position. The screen changes neither the car nor the store itself; the callbacks given to
 * Initilize do that. Saved state is read once, while the buttons are built, and a purchase or an
 * apply ends by calling the return step.
 */
#include "tuning/PrefabTuneShopUI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/MoneyService.h"
#include "shell/SavedState.h"

namespace cardrive {

using platform::Button;

void ButtonTuneShopComponent::Reflect(platform::TypeBuilder<ButtonTuneShopComponent>& type) {
    // The unlisted _state, _chosen and _tileColor are set at run time by the methods below.
    type.Field("_icon", &ButtonTuneShopComponent::_icon)
        .Field("_button", &ButtonTuneShopComponent::_button)
        .Field("_name", &ButtonTuneShopComponent::_name)
        .Field("_badge", &ButtonTuneShopComponent::_badge)
        .Field("_tile", &ButtonTuneShopComponent::_tile)
        .Field("_chosenColor", &ButtonTuneShopComponent::_chosenColor);
}

ButtonState ButtonTuneShopComponent::GetButtonStateByIndex(const platform::PreferencesStore& prefs,
                                                           int index, const std::string& _saveKey,
                                                           int defaultPosition) {
    // With default position 2 and nothing stored, item 2 is Selected, item 0 is Available and item
    // 1 is Locked. Ownership is tested first, so an item without its marker stays Locked even if
    // its position is the stored one. The marker is looked up by list position but written by
    // _itemIndex, so the two must agree.
    if (index != 0 && index != defaultPosition &&
        prefs.GetInt(ComposeKey(_saveKey, index), 0) != SetMarker)
        return ButtonState::Locked;
    return prefs.GetInt(_saveKey, defaultPosition) == index ? ButtonState::Selected
                                                            : ButtonState::Available;
}

ButtonState ButtonTuneShopComponent::ChangeSelectState(ButtonState state) {
    // Only an item not yet pressed moves on. Selected and the two pressed states stay as they are,
    // so pressing a tile again gives the same result.
    if (state == ButtonState::Available) {
        _state = ButtonState::SelectedAndAvailable;
    } else if (state == ButtonState::Locked) {
        _state = ButtonState::SelectedAndLocked;
    }
    return _state;
}

void ButtonTuneShopComponent::ShowItem(const PrefabItemToSell& item) {
    if (platform::Text* name = _name.Get()) name->SetText(item._itemName);
    platform::Text* badge = _badge.Get();
    if (!badge) return;
    // The badge follows _state, so Initilize has to run first; until then the state is the initial
    // Locked and even an owned item would show its price. A worn item counts as owned too, but
    // "Applied" is tested first and wins over "Owned".
    const bool worn = _state == ButtonState::Selected;
    const bool owned =
        worn || _state == ButtonState::Available || _state == ButtonState::SelectedAndAvailable;
    badge->SetText(worn                               ? std::string("Applied")
                   : owned                            ? std::string("Owned")
                   : item._buyType == ItemBuyType::Ad ? std::string("Watch Ad")
                                                      : GroupedMoney(item.price));
    badge->SetColor(worn    ? platform::Color{1.0f, 0.82f, 0.25f, 1.0f}
                    : owned ? platform::Color{0.55f, 0.9f, 0.6f, 1.0f}
                            : platform::Color{0.85f, 0.87f, 0.92f, 1.0f});
}

void ButtonTuneShopComponent::ShowChosen(bool chosen) {
    platform::Image* tile = _tile.Get();
    // A repeated call with the same value stops here. Otherwise a second ShowChosen(true) would
    // save the chosen colour as the tile's own, and the tile could not change back.
    if (!tile || chosen == _chosen) {
        _chosen = chosen;
        return;
    }
    // The tile's own colour is read at the moment of choosing, so whatever it had just before
    // comes back when another tile is pressed.
    if (chosen) _tileColor = tile->color();
    tile->SetColor(chosen ? _chosenColor : _tileColor);
    _chosen = chosen;
}

void ButtonTuneShopComponent::Initilize(std::function<void(ButtonState)> _onChangeState,
                                        std::function<void(int)> _onConfigureButtons,
                                        platform::SpriteRef icon, ButtonState state, int index) {
    _state = state;
    if (platform::Image* image = _icon.Get()) image->SetSprite(std::move(icon));
    Button* button = _button.Get();
    if (!button) button = gameObject().GetComponentInChildren<Button>(true);
    if (!button) return;
    // Keeps a button found among the children, so button() returns it as well.
    _button = platform::Ref<Button>(button);
    button->onClick.Subscribe(this, [this, changeState = std::move(_onChangeState),
                                     configure = std::move(_onConfigureButtons), index] {
        // The state moves on before either callback runs: the first shows the action button for
        // the new state, the second then binds that button to this index.
        ChangeSelectState(_state);
        if (changeState) changeState(_state);
        if (configure) configure(index);
    });
}

void PrefabTuneShopUI::Reflect(platform::TypeBuilder<PrefabTuneShopUI>& type) {
    type.Field("_buttonsParent", &PrefabTuneShopUI::_buttonsParent)
        .Field("_buttonPrefab", &PrefabTuneShopUI::_buttonPrefab)
        .Field("_backButton", &PrefabTuneShopUI::_backButton)
        .Field("_buyButton", &PrefabTuneShopUI::_buyButton)
        .Field("_applyButton", &PrefabTuneShopUI::_applyButton)
        .Field("_priceText", &PrefabTuneShopUI::_priceText)
        .Field("_appliedButton", &PrefabTuneShopUI::_appliedButton)
        .Field("_title", &PrefabTuneShopUI::_title)
        .Field("_note", &PrefabTuneShopUI::_note);
}

void PrefabTuneShopUI::Initilize(ItemList data, std::function<void()> _onReturningToMainMenu_,
                                 std::function<void(platform::TemplateRef)> _onChangeTune_,
                                 OnBuyPrefab _buy_, std::function<void(int)> _apply_,
                                 std::string saveKey, int defaultPosition) {
    _data = std::move(data);
    _onReturningToMainMenu = std::move(_onReturningToMainMenu_);
    _onChangeTune = std::move(_onChangeTune_);
    _buy = std::move(_buy_);
    _apply = std::move(_apply_);
    auto* prefs = world().services().prefs;
    platform::GameObject* parent = _buttonsParent.Get();
    for (int i = 0; i < static_cast<int>(_data.size()); ++i) {
        // These conditions are the same for each item, so the loop ends after one message. The
        // back button is still wired below, and the player can leave.
        if (!_buttonPrefab || !parent || !prefs) {
            platform::Log::Error("PrefabTuneShopUI on '" + gameObject().name() +
                                 "': no button template, parent or store");
            break;
        }
        platform::GameObject* copy =
            platform::Instantiate(world(), _buttonPrefab, &parent->transform());
        auto* item = copy ? copy->GetComponent<ButtonTuneShopComponent>() : nullptr;
        if (!item) continue;
        item->Initilize(
            [this](ButtonState s) { SetBuyButtonsAccordingToIndex(s); },
            [this](int position) { ConfigureFor(position); },
            _data[static_cast<std::size_t>(i)]->_itemIcon,
            ButtonTuneShopComponent::GetButtonStateByIndex(*prefs, i, saveKey, defaultPosition), i);
        // Comes after Initilize, which sets the state the badge is chosen from.
        item->ShowItem(*_data[static_cast<std::size_t>(i)]);
        _itemButtons.emplace_back(item);
    }
    if (Button* back = _backButton.Get()) {
        back->onClick.Subscribe(this, [this] {
            if (_onReturningToMainMenu) _onReturningToMainMenu();
        });
    }
}

void PrefabTuneShopUI::SetLabelAccordingToItemBuyState(const PrefabItemToSell& _item) {
    platform::Text* text = _priceText.Get();
    if (!text) return;
    text->SetText(_item._buyType == ItemBuyType::Ad ? std::string("Watch Ad")
                                                    : std::to_string(_item.price));
    if (Button* buy = _buyButton.Get()) {
        if (platform::Text* label = platform::ButtonLabel(*buy)) {
            label->SetText(_item._buyType == ItemBuyType::Ad ? std::string("Watch Ad")
                                                             : "Buy  " + GroupedMoney(_item.price));
        }
    }
}

void PrefabTuneShopUI::ShowTitle(const std::string& title, const std::string& note) {
    if (platform::Text* t = _title.Get()) t->SetText(title);
    if (platform::Text* n = _note.Get()) n->SetText(note);
}

void PrefabTuneShopUI::SetBuyButtonsAccordingToIndex(ButtonState _state) {
    auto show = [](const platform::Ref<Button>& b, bool shown) {
        if (Button* button = b.Get()) button->gameObject().SetActive(shown);
    };
    switch (_state) {
        case ButtonState::Selected:
            show(_appliedButton, true), show(_buyButton, false), show(_applyButton, false);
            break;
        case ButtonState::SelectedAndLocked:
            show(_appliedButton, false), show(_buyButton, true), show(_applyButton, false);
            break;
        case ButtonState::SelectedAndAvailable:
            show(_appliedButton, false), show(_buyButton, false), show(_applyButton, true);
            break;
        // A press never arrives with these two, because ChangeSelectState has already turned them
        // into their pressed forms. If passed directly, they leave the buttons as they are.
        case ButtonState::Available:
        case ButtonState::Locked:
            break;
    }
}

void PrefabTuneShopUI::ConfigureFor(int position) {
    if (position < 0 || position >= static_cast<int>(_data.size())) return;
    Button* buy = _buyButton.Get();
    Button* apply = _applyButton.Get();
    // Drops the bindings of the tile pressed before. Without this, pressing item 1 and then item 3
    // could leave a Buy press acting on both.
    if (buy) buy->RemoveAllListeners();
    if (apply) apply->RemoveAllListeners();
    const PrefabItemToSell& item = *_data[static_cast<std::size_t>(position)];
    for (std::size_t k = 0; k < _itemButtons.size(); ++k) {
        if (ButtonTuneShopComponent* b = _itemButtons[k].Get())
            b->ShowChosen(static_cast<int>(k) == position);
    }
    SetLabelAccordingToItemBuyState(item);
    // Previews the item on the car before it is paid for or applied. Nothing is stored here, so
    // leaving through the return step puts the stored item back.
    if (_onChangeTune) _onChangeTune(item._component);
    if (buy) {
        buy->onClick.Subscribe(this, [this, position] {
            // A refused purchase returns false and keeps the screen open. After a paid one the new
            // position is already stored, so the return step, which puts the stored item back on
            // the car, keeps the bought item on.
            if (_buy && _buy(position) && _onReturningToMainMenu) _onReturningToMainMenu();
        });
    }
    if (apply) {
        apply->onClick.Subscribe(this, [this, position] {
            // Must come before the return step: that step reads the stored position to dress the
            // car, and in the other order it would put the old item back.
            if (_apply) _apply(position);
            if (_onReturningToMainMenu) _onReturningToMainMenu();
        });
    }
}

}  // namespace cardrive
