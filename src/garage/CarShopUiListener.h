#pragma once

#include <functional>
#include <string>
#include <vector>

#include "garage/CarShopData.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace cardrive {

// The root of the lock panel template: the car's description and its buy buttons.
class CarLockPrefab : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CarLockPrefab>& type);

    void InitializePanel(const CarShopData& data);
    // A copy of the button template under the button root; pressing it calls _buy (nothing
    // when empty), and its first text shows the description.
    void AddBuyButton(std::function<void()> _buy, const std::string& ButtonDescription);

  private:
    platform::Ref<platform::Text> _label;
    platform::TemplateRef _buttonPrefab;
    platform::Ref<platform::GameObject> _buttonRoot;
};

// Hosts the garage's lock panel. How the buy types gate a car is decided later; these
// operations are the pieces the unlocking will use.
class CarShopUiListener : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CarShopUiListener>& type);

    void InitializeLock(const CarShopData& _data);
    void AddBuyButton(std::function<void()> _buy, const std::string& _buttonDescription);
    void AddBuyButton(const std::string& _buttonDescription);
    void DisplayUnlockPopUp(const std::string& congratulationText);
    void DestroyUIAction();

    CarLockPrefab* currentLock() const { return _currentLock.Get(); }

  private:
    void SetButtonsInteractable(bool interactable);

    platform::TemplateRef _lock;
    std::vector<platform::Ref<platform::Button>> _buttonsToOff;
    platform::Ref<CarLockPrefab> _currentLock;
};

}  // namespace cardrive
