#include "tuning/UiMainTuneSelector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "tuning/ColorTuneShop.h"
#include "tuning/PrefabTuneShop.h"

namespace cardrive {

using platform::Color;
using platform::Log;

void UiMainTuneSelector::Reflect(platform::TypeBuilder<UiMainTuneSelector>& type) {
    type.Field("_colorShop", &UiMainTuneSelector::_colorShop)
        .Field("_prefabShop", &UiMainTuneSelector::_prefabShop)
        .Field("_money", &UiMainTuneSelector::_money)
        .Field("_spawner", &UiMainTuneSelector::_spawner)
        .Field("objectToEnable", &UiMainTuneSelector::objectToEnable)
        .Operation("SpawnColorBodyTuneShop", &UiMainTuneSelector::SpawnColorBodyTuneShop)
        .Operation("SpawnColorGlassTuneShop", &UiMainTuneSelector::SpawnColorGlassTuneShop)
        .Operation("SpawnColorNeonTuneShop", &UiMainTuneSelector::SpawnColorNeonTuneShop)
        .Operation("SpawnMaterialTuneShop", &UiMainTuneSelector::SpawnMaterialTuneShop)
        .Operation("SpawnRingTuneShop", &UiMainTuneSelector::SpawnRingTuneShop)
        .Operation("ActinAfterReturn", &UiMainTuneSelector::ActinAfterReturn);
}

void UiMainTuneSelector::Awake() {
    if (IGettingCar* spawner = _spawner.Get()) {
        spawner->SubscribeOnGettingCar(this, [this](platform::VehicleController* car) { OnCarChanged(car); });
    } else {
        Log::Error("UiMainTuneSelector on '" + gameObject().name() + "': no car spawner (_spawner)");
    }
}

void UiMainTuneSelector::OnCarChanged(platform::VehicleController* car) {
    _handler = platform::Ref<CarTuneHandler>(car ? car->gameObject().GetComponent<CarTuneHandler>() : nullptr);
}

void UiMainTuneSelector::ActinAfterReturn() {
    for (const auto& ref : objectToEnable) {
        if (platform::GameObject* object = ref.Get()) object->SetActive(true);
    }
}

void UiMainTuneSelector::Refuse(const std::string& why) {
    Log::Warning("tune menu: " + why);
    ActinAfterReturn();
}

ColorTuneShop* UiMainTuneSelector::OpenColorShop(const char* what) {
    if (!_handler) return Refuse(std::string("no car yet; the ") + what + " shop stays closed"), nullptr;
    platform::GameObject* copy = _colorShop ? platform::Instantiate(world(), _colorShop) : nullptr;
    auto* shop = copy ? copy->GetComponent<ColorTuneShop>() : nullptr;
    if (!shop) {
        if (copy) world().Destroy(copy);
        Refuse(std::string("the colour shop template has no ColorTuneShop; the ") + what + " shop stays closed");
    }
    return shop;
}

PrefabTuneShop* UiMainTuneSelector::OpenPrefabShop(const char* what) {
    if (!_handler) return Refuse(std::string("no car yet; the ") + what + " shop stays closed"), nullptr;
    platform::GameObject* copy = _prefabShop ? platform::Instantiate(world(), _prefabShop) : nullptr;
    auto* shop = copy ? copy->GetComponent<PrefabTuneShop>() : nullptr;
    if (!shop) {
        if (copy) world().Destroy(copy);
        Refuse(std::string("the item shop template has no PrefabTuneShop; the ") + what + " shop stays closed");
    }
    return shop;
}

void UiMainTuneSelector::SpawnColorBodyTuneShop() {
    CarTuneHandler* h = _handler.Get();
    if (h && !h->_bodyTune) return Refuse("this car has no body paint");
    if (ColorTuneShop* shop = OpenColorShop("body paint")) {
        shop->Initialize(false, false, h->_bodyTune.Get(), _money.Get(), [this] { ActinAfterReturn(); },
                         h->_bodyTuneSaveKey(), h->_defaultParametrs._bodyColor);
    }
}

void UiMainTuneSelector::SpawnColorGlassTuneShop() {
    CarTuneHandler* h = _handler.Get();
    if (h && !h->_glassTune) return Refuse("this car has no glass tint");
    if (ColorTuneShop* shop = OpenColorShop("glass")) {
        shop->Initialize(false, true, h->_glassTune.Get(), _money.Get(), [this] { ActinAfterReturn(); },
                         h->_glassTuneSaveKey(), h->_defaultParametrs._glassColor);
    }
}

void UiMainTuneSelector::SpawnColorNeonTuneShop() {
    CarTuneHandler* h = _handler.Get();
    if (h && !h->_neonTune) return Refuse("this car has no neon");
    if (ColorTuneShop* shop = OpenColorShop("neon")) {
        shop->Initialize(true, false, h->_neonTune.Get(), _money.Get(), [this] { ActinAfterReturn(); },
                         h->_neonTuneSaveKey(), Color::Black());
    }
}

void UiMainTuneSelector::SpawnMaterialTuneShop() {
    CarTuneHandler* h = _handler.Get();
    if (h && !h->_materialTune) return Refuse("this car has no body material");
    if (PrefabTuneShop* shop = OpenPrefabShop("material")) {
        shop->Initialize([this] { ActinAfterReturn(); }, h->_materialTune.Get(), _money.Get(),
                         h->_materialTuneSaveKey(), h->_material, h->_defaultParametrs._materialIndex);
    }
}

void UiMainTuneSelector::SpawnRingTuneShop() {
    CarTuneHandler* h = _handler.Get();
    if (h && !h->_ringTune) return Refuse("this car has no rims");
    if (PrefabTuneShop* shop = OpenPrefabShop("rim")) {
        shop->Initialize([this] { ActinAfterReturn(); }, h->_ringTune.Get(), _money.Get(), h->_ringTuneSaveKey(),
                         h->_ring, h->_defaultParametrs._ringIndex);
    }
}

}  // namespace cardrive
