/*
 * Runs the offer of a city mission from the trigger to the loader. A car entering the zone brings
 * up a panel, whose start button calls back into the zone; the zone then removes the panel and
 * asks the loader for the mission. The reference _curentVisuals links these steps, so leaving the
 * zone and starting the mission both remove the panel that entering created. The saved done marker
 * decides whether the zone is on offer.
 */
#include "city/MissionCityStarter.h"

#include "career/MissionLoader.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameBehavior.h"
#include "shell/SavedState.h"

namespace cardrive {

namespace {
// The car's own body, not a wheel or another child of it.
bool IsCar(platform::Collider& other) {
    return other.gameObject().GetComponent<platform::VehicleController>() != nullptr;
}
}  // namespace

void MissionCityUiListener::Reflect(platform::TypeBuilder<MissionCityUiListener>& type) {
    type.Field("_startButton", &MissionCityUiListener::_startButton)
        .Operation("DestroyUI", &MissionCityUiListener::DestroyUI);
}

void MissionCityUiListener::EnableUI(std::function<void()> _onStartButtonPress) {
    if (platform::Button* button = _startButton.Get())
        button->onClick.Subscribe(this, std::move(_onStartButtonPress));
}

void MissionCityUiListener::DestroyUI() {
    world().Destroy(&gameObject());
}

void MissionCityStarter::Reflect(platform::TypeBuilder<MissionCityStarter>& type) {
    type.Field("_missionLoader", &MissionCityStarter::_missionLoader)
        .Field("_uiListener", &MissionCityStarter::_uiListener)
        .Field("_missionIndex", &MissionCityStarter::_missionIndex)
        .Field("_missionType", &MissionCityStarter::_missionType);
}

// Has to equal the _doneKey that the mission's CityMissionDoneMarker writes, or a win would not
// hide this zone. Both parts are needed: the index alone would mix up missions of different types.
std::string MissionCityStarter::DoneKey() const {
    return MissionTypeName(_missionType) + std::to_string(_missionIndex);
}

bool MissionCityStarter::IsInPlay() const {
    if (!gameObject().ActiveInHierarchy()) return false;
    const platform::PreferencesStore* prefs = world().services().prefs;
    // Read afresh on each call, so a mission just won is out of play at once, even though its zone
    // object stays active until the next load. Without a store, nothing counts as done.
    return !prefs || !ReadMarker(*prefs, DoneKey());
}

void MissionCityStarter::Awake() {
    const platform::PreferencesStore* prefs = world().services().prefs;
    if (prefs && ReadMarker(*prefs, DoneKey())) gameObject().SetActive(false);
}

void MissionCityStarter::OnTriggerEnter(platform::Collider& other) {
    if (!IsCar(other) || GameBehavior::IsInMission) return;
    auto* panel = platform::InstantiateAs<MissionCityUiListener>(world(), _uiListener);
    // Kept even when null: a template that yields no panel leaves nothing to subscribe to and
    // nothing to remove later.
    _curentVisuals = platform::Ref<MissionCityUiListener>(panel);
    if (panel) panel->EnableUI([this] { StartMission(); });
}

void MissionCityStarter::OnTriggerExit(platform::Collider& other) {
    // During a mission there is no offer to withdraw, as StartMission has already removed the
    // panel.
    if (!IsCar(other) || GameBehavior::IsInMission) return;
    if (MissionCityUiListener* panel = _curentVisuals.Get()) panel->DestroyUI();
}

void MissionCityStarter::StartMission() {
    // The mission's own screen takes over from the offer.
    if (MissionCityUiListener* panel = _curentVisuals.Get()) panel->DestroyUI();
    if (MissionLoader* loader = _missionLoader.Get())
        loader->InitializeLoad(_missionType, std::to_string(_missionIndex), "");
}

}  // namespace cardrive
