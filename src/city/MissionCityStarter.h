#pragma once

#include <functional>
#include <string>

#include "career/MissionType.h"
#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace cardrive {

class MissionLoader;

// The start panel of a city mission zone.
class MissionCityUiListener : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionCityUiListener>& type);
    void EnableUI(std::function<void()> _onStartButtonPress);
    void DestroyUI();

    platform::Ref<platform::Button> _startButton;
};

// A city mission zone: a trigger volume that offers its mission while the car is inside and no
// mission runs. A zone whose mission is done hides itself when the city loads.
class MissionCityStarter : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionCityStarter>& type);

    void Awake() override;
    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;

    // The done marker's key: the type's name and the index, as "Parking2".
    std::string DoneKey() const;
    // Still offered: in play and not done.
    bool IsInPlay() const;

    platform::Ref<MissionLoader> _missionLoader;
    platform::TemplateRef _uiListener;  // its root carries a MissionCityUiListener
    platform::Ref<MissionCityUiListener> _curentVisuals;
    int _missionIndex = 0;
    MissionType _missionType = MissionType::Parking;

  private:
    void StartMission();
};

}  // namespace cardrive
