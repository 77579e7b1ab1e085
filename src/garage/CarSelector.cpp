/*
 * Keeps the index of the car on show and moves it one place at a time through the catalogue. A
 * step closes the shop panel if the shop is in use, updates which buttons are visible, disables
 * them and asks the spawner for the car; the spawner's announcement enables them again. Visibility
 * tells whether there is a neighbour in that direction, interactability whether a car is still
 * loading.
 */
#include "garage/CarSelector.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/SceneLoaderSystem.h"
#include "shell/StringConstants.h"

namespace cardrive {

void CarSelector::Reflect(platform::TypeBuilder<CarSelector>& type) {
    type.Field("_carSpawner", &CarSelector::_carSpawner)
        .Field("_shopUiListener", &CarSelector::_shopUiListener)
        .Field("IsShopUsed", &CarSelector::IsShopUsed)
        .Field("_previousButton", &CarSelector::_previousButton)
        .Field("_nextButton", &CarSelector::_nextButton)
        .Operation("PreviousCar", &CarSelector::PreviousCar)
        .Operation("NextCar", &CarSelector::NextCar)
        .Operation("DisableSelectButtons", &CarSelector::DisableSelectButtons);
}

void RaceChoosePanel::Reflect(platform::TypeBuilder<RaceChoosePanel>& type) {
    type.Field("_sceneLoader", &RaceChoosePanel::_sceneLoader);
}

void CarSelector::ShowButton(const platform::Ref<platform::Button>& button, bool shown) {
    if (platform::Button* b = button.Get()) b->gameObject().SetActive(shown);
}

void CarSelector::Start() {
    CarSpawner* spawner = _carSpawner.Get();
    // Without a spawner the catalogue counts as one car, which forces the index to 0 below.
    const int count = spawner ? spawner->vehicleCount() : 1;
    auto* prefs = world().services().prefs;
    _currentIndex = prefs ? prefs->GetInt(StringConstants::CurrentCarIndexKey, 0) : 0;
    // The spawner falls back to car 0 for an index outside the catalogue; follow it.
    if (_currentIndex < 0 || _currentIndex >= count) _currentIndex = 0;
    if (_currentIndex == 0) {
        ShowButton(_previousButton, false);
    } else if (_currentIndex + 1 >= count) {
        ShowButton(_nextButton, false);
    }
    // The first car of the scene is loading already: no step until it is announced.
    DisableSelectButtons();
    if (spawner) {
        // Subscribed after the disabling, so an announcement made during the subscription is not
        // undone by it.
        spawner->SubscribeOnGettingCar(
            this, [this](platform::VehicleController* car) { EnableSelectButtons(car); });
    }
}

void CarSelector::Step(int delta) {
    CarSpawner* spawner = _carSpawner.Get();
    if (!spawner) return;
    const int count = spawner->vehicleCount();
    const int next = _currentIndex + delta;
    // Refused before anything changes: with 3 cars, a step of +1 from index 2 leaves the panel,
    // the buttons and the car as they are.
    if (next < 0 || next >= count) return;
    _currentIndex = next;
    if (IsShopUsed) {
        // Closing the panel gives the buttons it blocked their earlier state back, so it has to
        // come before DisableSelectButtons, which must have the last word.
        if (CarShopUiListener* shop = _shopUiListener.Get()) shop->DestroyUIAction();
    }
    ShowButton(_previousButton, _currentIndex != 0);
    ShowButton(_nextButton, _currentIndex + 1 < count);
    DisableSelectButtons();
    // Last, so that an announcement arriving during this call finds the buttons already disabled
    // and can enable them.
    spawner->SpawnCar(_currentIndex);
}

void CarSelector::PreviousCar() {
    Step(-1);
}
void CarSelector::NextCar() {
    Step(+1);
}

void CarSelector::EnableSelectButtons(platform::VehicleController*) {
    if (platform::Button* b = _previousButton.Get()) b->SetInteractable(true);
    if (platform::Button* b = _nextButton.Get()) b->SetInteractable(true);
}

void CarSelector::DisableSelectButtons() {
    if (platform::Button* b = _previousButton.Get()) b->SetInteractable(false);
    if (platform::Button* b = _nextButton.Get()) b->SetInteractable(false);
}

}  // namespace cardrive
