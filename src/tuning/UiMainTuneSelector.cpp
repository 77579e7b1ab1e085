/*
 * Opens the paint, glass, neon, material and rim shops for the car announced last. An announcement
 * from the spawner sets the handler; a Spawn method then checks that handler for the wanted tune
 * part, instantiates a shop template and initializes the copy with the part, the money service, a
 * save key and a default value. A check that fails ends in Refuse, which logs the reason and shows
 * the menu's objects again. A shop that opens gets the same way back as a callback.
 */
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

// The registered names are strings of their own: renaming a C++ member does not change them, so
// data or buttons that use a name keep depending on the string here.
void UiMainTuneSelector::Reflect(platform::TypeBuilder<UiMainTuneSelector>& type) {
    type.Field("_colorShop", &UiMainTuneSelector::_colorShop)
        .Field("_prefabShop", &UiMainTuneSelector::_prefabShop)
        .Field("_money", &UiMainTuneSelector::_money)
        .Field("_spawner", &UiMainTuneSelector::_spawner)
        .Field("objectToEnable", &UiMainTuneSelector::objectToEnable)
        .Field("_tuneOnlyButtons", &UiMainTuneSelector::_tuneOnlyButtons)
        .Operation("SpawnColorBodyTuneShop", &UiMainTuneSelector::SpawnColorBodyTuneShop)
        .Operation("SpawnColorGlassTuneShop", &UiMainTuneSelector::SpawnColorGlassTuneShop)
        .Operation("SpawnColorNeonTuneShop", &UiMainTuneSelector::SpawnColorNeonTuneShop)
        .Operation("SpawnMaterialTuneShop", &UiMainTuneSelector::SpawnMaterialTuneShop)
        .Operation("SpawnRingTuneShop", &UiMainTuneSelector::SpawnRingTuneShop)
        .Operation("ActinAfterReturn", &UiMainTuneSelector::ActinAfterReturn)
        .Operation("HideMenu", &UiMainTuneSelector::HideMenu);
}

void UiMainTuneSelector::Awake() {
    if (IGettingCar* spawner = _spawner.Get()) {
        spawner->SubscribeOnGettingCar(
            this, [this](platform::VehicleController* car) { OnCarChanged(car); });
    } else {
        // Without a spawner nothing here subscribes, so _handler stays empty unless OnCarChanged
        // is called directly, and the Spawn methods refuse with "no car yet".
        Log::Error("UiMainTuneSelector on '" + gameObject().name() +
                   "': no car spawner (_spawner)");
    }
}

void UiMainTuneSelector::OnCarChanged(platform::VehicleController* car) {
    // A null car, or one without a CarTuneHandler, empties _handler, so the menu cannot go on
    // selling to the car before it.
    CarTuneHandler* handler = car ? car->gameObject().GetComponent<CarTuneHandler>() : nullptr;
    _handler = platform::Ref<CarTuneHandler>(handler);
    // A paint bought on a car that never restores it would be money lost: offer only the rims.
    const bool tuned = handler && handler->IsUsingTune;
    for (const auto& ref : _tuneOnlyButtons) {
        if (platform::Button* button = ref.Get()) button->SetInteractable(tuned);
    }
}

void UiMainTuneSelector::HideMenu() {
    for (const auto& ref : objectToEnable) {
        if (platform::GameObject* object = ref.Get()) object->SetActive(false);
    }
}

// A null result means that Refuse has already run: the caller only has to return. The text in what
// goes into the log, so "neon" without a car gives "no car yet; the neon shop stays closed".
CarTuneHandler* UiMainTuneSelector::TunedHandler(const char* what) {
    CarTuneHandler* h = _handler.Get();
    // The comma runs Refuse first and then yields the null pointer to return.
    if (!h) return Refuse(std::string("no car yet; the ") + what + " shop stays closed"), nullptr;
    if (!h->IsUsingTune) {
        Refuse("car '" + h->gameObject().name() + "' keeps its authored look; the " + what +
               " shop stays closed");
        return nullptr;
    }
    return h;
}

std::function<void()> UiMainTuneSelector::ReturnStep() {
    // Holds a Ref rather than a bare this, because the shop keeps the step and runs it later; if
    // the menu no longer resolves by then, the step does nothing.
    return [self = platform::Ref<UiMainTuneSelector>(this)] {
        if (self) self->ActinAfterReturn();
    };
}

void UiMainTuneSelector::ActinAfterReturn() {
    // Every listed object is switched on, whatever its state was before HideMenu, so an object
    // meant to stay hidden does not belong in the list.
    for (const auto& ref : objectToEnable) {
        if (platform::GameObject* object = ref.Get()) object->SetActive(true);
    }
}

void UiMainTuneSelector::Refuse(const std::string& why) {
    Log::Warning("tune menu: " + why);
    ActinAfterReturn();
}

// An unset template, a failed instantiation and a copy without the component all end in the same
// refusal and a null result, with the menu already back.
ColorTuneShop* UiMainTuneSelector::OpenColorShop(const char* what) {
    platform::GameObject* copy = _colorShop ? platform::Instantiate(world(), _colorShop) : nullptr;
    auto* shop = copy ? copy->GetComponent<ColorTuneShop>() : nullptr;
    if (!shop) {
        // A copy without the shop component would otherwise stay in the world with nothing here
        // holding it.
        if (copy) world().Destroy(copy);
        Refuse(std::string("the colour shop template has no ColorTuneShop; the ") + what +
               " shop stays closed");
    }
    return shop;
}

// Follows the same steps as OpenColorShop, but with the template of the item shop that sells
// materials and rims.
PrefabTuneShop* UiMainTuneSelector::OpenPrefabShop(const char* what) {
    platform::GameObject* copy =
        _prefabShop ? platform::Instantiate(world(), _prefabShop) : nullptr;
    auto* shop = copy ? copy->GetComponent<PrefabTuneShop>() : nullptr;
    if (!shop) {
        if (copy) world().Destroy(copy);
        Refuse(std::string("the item shop template has no PrefabTuneShop; the ") + what +
               " shop stays closed");
    }
    return shop;
}

namespace {
void ShowItemShopTitle(PrefabTuneShop& shop, const char* title, const char* note) {
    // The title is optional: a shop without a screen still opens, only untitled.
    if (PrefabTuneShopUI* ui = shop.screen()) ui->ShowTitle(title, note);
}
}  // namespace

void UiMainTuneSelector::SpawnColorBodyTuneShop() {
    CarTuneHandler* h = TunedHandler("body paint");
    if (!h) return;
    // The part is checked before a shop is instantiated, so this refusal leaves no copy to
    // destroy.
    if (!h->_bodyTune) return Refuse("car '" + h->gameObject().name() + "' has no _bodyTune");
    if (ColorTuneShop* shop = OpenColorShop("body paint")) {
        // The two leading flags differ per colour shop: false, false for paint; false, true for
        // glass; true, false for neon.
        shop->Initialize(false, false, h->_bodyTune.Get(), _money.Get(), ReturnStep(),
                         h->_bodyTuneSaveKey(), h->_defaultParametrs._bodyColor);
        shop->ShowTitle("Paint");
    }
}

void UiMainTuneSelector::SpawnColorGlassTuneShop() {
    CarTuneHandler* h = TunedHandler("glass tint");
    if (!h) return;
    if (!h->_glassTune) return Refuse("car '" + h->gameObject().name() + "' has no _glassTune");
    if (ColorTuneShop* shop = OpenColorShop("glass")) {
        shop->Initialize(false, true, h->_glassTune.Get(), _money.Get(), ReturnStep(),
                         h->_glassTuneSaveKey(), h->_defaultParametrs._glassColor);
        shop->ShowTitle("Glass tint");
    }
}

void UiMainTuneSelector::SpawnColorNeonTuneShop() {
    CarTuneHandler* h = TunedHandler("neon");
    if (!h) return;
    if (!h->_neonTune) return Refuse("car '" + h->gameObject().name() + "' has no _neonTune");
    if (ColorTuneShop* shop = OpenColorShop("neon")) {
        // Neon takes black as its default colour, where paint and glass read theirs from the car's
        // _defaultParametrs.
        shop->Initialize(true, false, h->_neonTune.Get(), _money.Get(), ReturnStep(),
                         h->_neonTuneSaveKey(), Color::Black());
        shop->ShowTitle("Neon underglow");
    }
}

void UiMainTuneSelector::SpawnMaterialTuneShop() {
    CarTuneHandler* h = TunedHandler("body material");
    if (!h) return;
    if (!h->_materialTune)
        return Refuse("car '" + h->gameObject().name() + "' has no _materialTune");
    if (PrefabTuneShop* shop = OpenPrefabShop("material")) {
        // The item shop gets the car's own list of materials together with the default index, so
        // the two must be kept in step.
        shop->Initialize(ReturnStep(), h->_materialTune.Get(), _money.Get(),
                         h->_materialTuneSaveKey(), h->_material,
                         h->_defaultParametrs._materialIndex);
        ShowItemShopTitle(*shop, "Body material",
                          "A material replaces the paint with its own colour");
    }
}

void UiMainTuneSelector::SpawnRingTuneShop() {
    // Takes _handler directly instead of calling TunedHandler: rims are offered even when
    // IsUsingTune is false, so only a missing car or a missing _ringTune refuses here.
    CarTuneHandler* h = _handler.Get();
    if (!h) return Refuse("no car yet; the rim shop stays closed");
    if (!h->_ringTune) return Refuse("car '" + h->gameObject().name() + "' has no _ringTune");
    if (PrefabTuneShop* shop = OpenPrefabShop("rim")) {
        shop->Initialize(ReturnStep(), h->_ringTune.Get(), _money.Get(), h->_ringTuneSaveKey(),
                         h->_ring, h->_defaultParametrs._ringIndex);
        ShowItemShopTitle(*shop, "Rims", "");
    }
}

}  // namespace cardrive
