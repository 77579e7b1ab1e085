#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/nav/NavMesh.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/render/LineRenderer.h"
#include "platform/vehicle/VehicleController.h"

namespace cardrive {

class CarSpawner;
class MissionCityStarter;
class ToggleButton;

// Holds the route guide's toggle.
class MissionFinderUI : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionFinderUI>& type);
    void InjectMethod(std::function<void(bool)> _toggleAction);

    platform::Ref<ToggleButton> _findToggle;
};

// The route guide: while switched on and no mission runs, a line along the roads from the car
// to the nearest mission zone still in play, picked again when the car reaches it.
class MissionFinder : public platform::Component {
  public:
    static constexpr float kLineWidth = 0.9f;
    static constexpr float kLineLift = 0.3f;
    // Within this of its zone the car has reached it, and the next zone is picked.
    static constexpr float kReachedDistance = 12.0f;
    static void Reflect(platform::TypeBuilder<MissionFinder>& type);

    void Awake() override;
    void Start() override;
    void Update() override;

    void TogglePath(bool toggle);
    void Display();
    void InjectCar(platform::VehicleController* data);

    platform::Ref<CarSpawner> _spawner;
    platform::Ref<platform::LineRenderer> _line;
    platform::Ref<MissionFinderUI> _visuals;
    std::vector<platform::Ref<MissionCityStarter>> _starters;
    platform::Ref<platform::NavMeshSurface> _navigation;
    platform::Ref<platform::GameObject> Target;
    platform::Ref<platform::GameObject> _car;
    bool IsPassShowing = false;

  private:
    void PickTarget();
    void ClearLine();
    platform::NavMeshPath _currentPath;
};

// The minimap camera's rig: rides 10 units above the car and never turns with it.
class MiniMapCamera : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MiniMapCamera>& type);
    void Awake() override;
    void LateUpdate() override;
    void GetCar(platform::VehicleController* data);

    platform::Ref<CarSpawner> _spawner;
};

}  // namespace cardrive
