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
    // A copy of the progress template under the progress root: its "Fill" image filled to
    // `fraction` (0..1), its first text showing the description.
    void AddProgress(float fraction, const std::string& description);

  private:
    platform::Ref<platform::Text> _label;
    platform::TemplateRef _buttonPrefab;
    platform::Ref<platform::GameObject> _buttonRoot;
    platform::TemplateRef _progressPrefab;
    platform::Ref<platform::GameObject> _progressRoot;
};

// Hosts the garage's lock panel (CarUnlocker decides when it is shown and what it offers).
class CarShopUiListener : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CarShopUiListener>& type);

    void InitializeLock(const CarShopData& _data);
    void AddBuyButton(std::function<void()> _buy, const std::string& _buttonDescription);
    void AddBuyButton(const std::string& _buttonDescription);
    void AddProgress(float fraction, const std::string& description);
    void DisplayUnlockPopUp(const std::string& congratulationText);
    void DestroyUIAction();

    CarLockPrefab* currentLock() const { return _currentLock.Get(); }

  private:
    void BlockButtons();
    void RestoreButtons();

    platform::TemplateRef _lock;
    std::vector<platform::Ref<platform::Button>> _buttonsToOff;
    platform::Ref<CarLockPrefab> _currentLock;
    // What each blocked button was before the panel came: a button another screen had switched
    // off (a tune shop for a car that keeps its look) stays off when the panel goes.
    std::vector<bool> _interactableBefore;
};

}  // namespace cardrive
