#pragma once

#include <functional>
#include <string>

#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tuning/PrefabItemToSell.h"

namespace cardrive::platform {
class PreferencesStore;
}

namespace cardrive {

// Takes an item position; true when the purchase went through.
using OnBuyPrefab = std::function<bool(int)>;

enum class ButtonState : int {
    Selected = 0,
    Available = 1,
    Locked = 2,
    SelectedAndLocked = 3,
    SelectedAndAvailable = 4
};

// One item button of the item screen.
class ButtonTuneShopComponent : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ButtonTuneShopComponent>& type);

    void Initilize(std::function<void(ButtonState)> _onChangeState,
                   std::function<void(int)> _onConfigureButtons, platform::SpriteRef icon,
                   ButtonState state, int index);
    // Position 0 is always owned; an item is selected when its position is stored under the key.
    // The car's default position (what it wears while nothing is stored) is its own as well, and
    // is the selected one while nothing is stored.
    static ButtonState GetButtonStateByIndex(const platform::PreferencesStore& prefs, int index,
                                             const std::string& _saveKey, int defaultPosition = 0);
    ButtonState ChangeSelectState(ButtonState state);
    // The item's name under its icon and a badge saying whether the car wears it, owns it, or
    // what it costs.
    void ShowItem(const PrefabItemToSell& item);
    // The tile of the item the player pressed last takes the chosen colour; the others their own.
    void ShowChosen(bool chosen);
    bool chosen() const { return _chosen; }

    ButtonState state() const { return _state; }
    platform::Button* button() const { return _button.Get(); }

  private:
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Button> _button;
    platform::Ref<platform::Text> _name;
    platform::Ref<platform::Text> _badge;
    platform::Ref<platform::Image> _tile;
    platform::Color _chosenColor{0.18f, 0.36f, 0.72f, 1.0f};
    platform::Color _tileColor;
    bool _chosen = false;
    ButtonState _state = ButtonState::Locked;
};

// The item screen: one button per item, a price label and buy, apply, applied and back buttons.
class PrefabTuneShopUI : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<PrefabTuneShopUI>& type);

    void Initilize(ItemList data, std::function<void()> _onReturningToMainMenu,
                   std::function<void(platform::TemplateRef)> _onChangeTune, OnBuyPrefab _buy,
                   std::function<void(int)> _apply, std::string saveKey, int defaultPosition = 0);
    void SetLabelAccordingToItemBuyState(const PrefabItemToSell& _item);
    void SetBuyButtonsAccordingToIndex(ButtonState _state);
    // The shop's name, and a line of what buying here means (a material replaces the paint).
    void ShowTitle(const std::string& title, const std::string& note);

    const std::vector<platform::Ref<ButtonTuneShopComponent>>& itemButtons() const {
        return _itemButtons;
    }

  private:
    void ConfigureFor(int position);

    platform::Ref<platform::GameObject> _buttonsParent;
    platform::TemplateRef _buttonPrefab;
    platform::Ref<platform::Button> _backButton;
    platform::Ref<platform::Button> _buyButton;
    platform::Ref<platform::Button> _applyButton;
    platform::Ref<platform::Text> _priceText;
    platform::Ref<platform::Button> _appliedButton;
    platform::Ref<platform::Text> _title;
    platform::Ref<platform::Text> _note;

    ItemList _data;
    std::function<void()> _onReturningToMainMenu;
    std::function<void(platform::TemplateRef)> _onChangeTune;
    OnBuyPrefab _buy;
    std::function<void(int)> _apply;
    std::vector<platform::Ref<ButtonTuneShopComponent>> _itemButtons;
};

}  // namespace cardrive
