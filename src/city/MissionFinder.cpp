/*
 * Guides the player to a mission zone and keeps the minimap rig over the car. Both parts get the
 * car from the spawner's event, subscribed in Awake. For the guide, the toggle sets IsPassShowing
 * and picks a target; Update then either clears the line or has Display check the target, compute
 * a route and copy its corners into the line. Target and _currentPath carry over between frames,
 * so a zone is kept until it stops qualifying.
 */
#include "city/MissionFinder.h"

#include <limits>

#include "city/MissionCityStarter.h"
#include "garage/CarSpawner.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "settings/ToggleButton.h"
#include "shell/GameBehavior.h"

namespace cardrive {

void MissionFinderUI::Reflect(platform::TypeBuilder<MissionFinderUI>& type) {
    type.Field("_findToggle", &MissionFinderUI::_findToggle);
}

void MissionFinderUI::InjectMethod(std::function<void(bool)> _toggleAction) {
    // The toggle starts as off, in step with the initial IsPassShowing; otherwise the button and
    // the guide would disagree until the first press.
    if (ToggleButton* toggle = _findToggle.Get())
        toggle->Instantiate(false, std::move(_toggleAction));
}

void MissionFinder::Reflect(platform::TypeBuilder<MissionFinder>& type) {
    type.Field("_spawner", &MissionFinder::_spawner)
        .Field("_line", &MissionFinder::_line)
        .Field("_visuals", &MissionFinder::_visuals)
        .Field("_starters", &MissionFinder::_starters)
        .Field("_navigation", &MissionFinder::_navigation)
        .Operation("TogglePath", &MissionFinder::TogglePath);
}

void MissionFinder::Awake() {
    if (CarSpawner* spawner = _spawner.Get()) {
        spawner->SubscribeOnGettingCar(
            this, [this](platform::VehicleController* car) { InjectCar(car); });
    }
    if (MissionFinderUI* visuals = _visuals.Get()) {
        visuals->InjectMethod([this](bool toggle) { TogglePath(toggle); });
    }
}

void MissionFinder::Start() {
    // The path is reused each frame, so room for 256 corners up front saves regrowing it on usual
    // routes; a longer one can still grow.
    _currentPath.corners.reserve(256);
    if (platform::LineRenderer* line = _line.Get()) line->SetWidths(kLineWidth, kLineWidth);
}

void MissionFinder::InjectCar(platform::VehicleController* data) {
    _car = platform::Ref<platform::GameObject>(data ? &data->gameObject() : nullptr);
}

void MissionFinder::TogglePath(bool toggle) {
    IsPassShowing = toggle;
    PickTarget();
}

void MissionFinder::PickTarget() {
    // Emptied first, so a search that finds no car or no suitable zone leaves no stale target.
    Target = {};
    platform::GameObject* car = _car.Get();
    if (!car) return;
    const glm::vec3 from = car->transform().Position();
    float best = std::numeric_limits<float>::max();
    for (const auto& ref : _starters) {
        const MissionCityStarter* starter = ref.Get();
        if (!starter || !starter->IsInPlay()) continue;
        // Straight-line distance, not the length of the route: with zones at 8, 40 and 95 units,
        // the one at 8 is within reach and skipped, and 40 wins over 95 even if its road is
        // longer.
        const float d = glm::distance(from, starter->transform().Position());
        // The zone the car stands at is reached: the guide leads on to the next one.
        if (d < kReachedDistance) continue;
        // On a tie the zone listed earlier in _starters stays.
        if (d < best) {
            best = d;
            Target = platform::Ref<platform::GameObject>(&starter->gameObject());
        }
    }
}

void MissionFinder::ClearLine() {
    if (platform::LineRenderer* line = _line.Get()) {
        // Update comes here every frame while the guide is off, so an already empty line is left
        // untouched.
        if (line->positionCount() != 0) line->SetPositionCount(0);
    }
}

void MissionFinder::Update() {
    if (!IsPassShowing || GameBehavior::IsInMission) {
        ClearLine();
        return;
    }
    Display();
}

void MissionFinder::Display() {
    platform::GameObject* car = _car.Get();
    platform::LineRenderer* line = _line.Get();
    if (!car || !line) return;
    const glm::vec3 from = car->transform().Position();
    // A zone reached, done or gone since it was picked gives way to the next one.
    platform::GameObject* target = Target.Get();
    const auto* starter = target ? target->GetComponent<MissionCityStarter>() : nullptr;
    // The order matters: a missing target gives a null starter, which ends the test before target
    // is used for the distance.
    if (!starter || !starter->IsInPlay() ||
        glm::distance(from, target->transform().Position()) < kReachedDistance) {
        PickTarget();
        target = Target.Get();
    }
    platform::NavMeshSurface* navigation = _navigation.Get();
    // The target can still be null after a new pick, when every zone is done or within reach; the
    // old route must not stay on the road then.
    if (!target || !navigation) {
        ClearLine();
        return;
    }
    // Computed again each frame because the car, where the route begins, keeps moving.
    navigation->CalculatePath(from, target->transform().Position(), _currentPath);
    const int count = static_cast<int>(_currentPath.corners.size());
    // Set before the points are written, so each index below exists; a path without corners leaves
    // the line empty.
    line->SetPositionCount(count);
    for (int i = 0; i < count; ++i) {
        // The line starts at the car itself, not at the mesh point nearest to it.
        const glm::vec3 point = i == 0 ? from : _currentPath.corners[static_cast<std::size_t>(i)];
        // Lifted off the asphalt so the ribbon never flickers into the road.
        line->SetPosition(i, {point.x, point.y + kLineLift, point.z});
    }
}

void MiniMapCamera::Reflect(platform::TypeBuilder<MiniMapCamera>& type) {
    type.Field("_spawner", &MiniMapCamera::_spawner);
}

void MiniMapCamera::Awake() {
    if (CarSpawner* spawner = _spawner.Get()) {
        spawner->SubscribeOnGettingCar(this,
                                       [this](platform::VehicleController* car) { GetCar(car); });
    }
}

void MiniMapCamera::GetCar(platform::VehicleController* data) {
    // With no car the rig keeps its present parent and place.
    if (!data) return;
    transform().SetParent(&data->transform(), false);
    // Set after the parenting, so the 10 units are measured from the car and not from the rig's
    // former parent.
    transform().SetLocalPosition(glm::vec3(0.0f, 10.0f, 0.0f));
}

void MiniMapCamera::LateUpdate() {
    // As a child of the car the rig would turn with it, so its world rotation is put back to
    // identity each frame, in the late pass after the ordinary updates. The quaternion lists w
    // first.
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace cardrive
