#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "shell/IGettingCar.h"
#include "shell/MoneyService.h"
#include "tuning/CarTuneHandler.h"

namespace cardrive {

class ColorTuneShop;
class PrefabTuneShop;

// The garage's tune menu: follows the announced car and opens a shop for it per screen.
class UiMainTuneSelector : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<UiMainTuneSelector>& type);

    void Awake() override;
    void OnCarChanged(platform::VehicleController* car);

    void SpawnColorBodyTuneShop();
    void SpawnColorGlassTuneShop();
    void SpawnColorNeonTuneShop();
    void SpawnMaterialTuneShop();
    void SpawnRingTuneShop();
    // Shows the menu's objects again; every shop runs it when it closes.
    void ActinAfterReturn();
    // Hides the menu's objects; the menu's buttons call it before they open a shop, so a shop
    // that cannot open for the car gives the menu straight back.
    void HideMenu();

    CarTuneHandler* handler() const { return _handler.Get(); }

  private:
    // The handler when the car uses this tune; otherwise the menu comes back and null.
    CarTuneHandler* TunedHandler(const char* what);
    std::function<void()> ReturnStep();
    ColorTuneShop* OpenColorShop(const char* what);
    PrefabTuneShop* OpenPrefabShop(const char* what);
    // A shop that cannot open for this car gives the menu back rather than leave it hidden.
    void Refuse(const std::string& why);

    platform::TemplateRef _colorShop;
    platform::TemplateRef _prefabShop;
    platform::Ref<MoneyService> _money;
    platform::Ref<IGettingCar> _spawner;
    std::vector<platform::Ref<platform::GameObject>> objectToEnable;
    // Buttons of the screens that only cars using tunes offer (paint, glass, neon, material):
    // not interactable while the car announced last keeps its authored look.
    std::vector<platform::Ref<platform::Button>> _tuneOnlyButtons;
    platform::Ref<CarTuneHandler> _handler;
};

}  // namespace cardrive
