#pragma once

#include <vector>

#include "garage/IGettingCar.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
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

    CarTuneHandler* handler() const { return _handler.Get(); }

private:
    ColorTuneShop* OpenColorShop(const char* what);
    PrefabTuneShop* OpenPrefabShop(const char* what);
    // A shop that cannot open for this car gives the menu back rather than leave it hidden.
    void Refuse(const std::string& why);

    platform::TemplateRef _colorShop;
    platform::TemplateRef _prefabShop;
    platform::Ref<MoneyService> _money;
    platform::Ref<IGettingCar> _spawner;
    std::vector<platform::Ref<platform::GameObject>> objectToEnable;
    platform::Ref<CarTuneHandler> _handler;
};

}  // namespace cardrive
