#pragma once

#include "garage/CarShopUiListener.h"
#include "garage/CarSpawner.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "shell/SceneLoaderSystem.h"

namespace cardrive {

// Steps through the catalogue with the previous and next buttons. Both buttons stay
// non-interactable from a step until the new car is announced, so one load runs at a time.
class CarSelector : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CarSelector>& type);

    void Start() override;
    void PreviousCar();
    void NextCar();
    void EnableSelectButtons(platform::VehicleController* _car);
    void DisableSelectButtons();

    int currentIndex() const { return _currentIndex; }

    bool IsShopUsed = false;

  private:
    void Step(int delta);
    void ShowButton(const platform::Ref<platform::Button>& button, bool shown);

    platform::Ref<CarSpawner> _carSpawner;
    platform::Ref<CarShopUiListener> _shopUiListener;
    platform::Ref<platform::Button> _previousButton;
    platform::Ref<platform::Button> _nextButton;
    int _currentIndex = 0;
};

// The race choice panel: its buttons call the scene flow directly through authored bindings.
class RaceChoosePanel : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<RaceChoosePanel>& type);

  private:
    platform::Ref<SceneLoaderSystem> _sceneLoader;
};

}  // namespace cardrive
