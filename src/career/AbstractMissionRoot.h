#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/AbstractMissionService.h"
#include "career/RewardContainer.h"
#include "career/RewardHandler.h"
#include "career/WinConditionsChecker.h"
#include "garage/SpawnPoint.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/VehicleController.h"

namespace cardrive {

class ILoseEventListener;

// The root of a mission template. From Initilize on it owns the mission's life: it places the
// car, switches the services on, and at the one outcome (win or loss) switches them off, shows
// the panel, stores the best star count and grants the reward.
class AbstractMissionRoot : public platform::Component {
  public:
    // The root's fields, declared on the builder of a concrete root type.
    template <class T>
    static void ReflectRoot(platform::TypeBuilder<T>& type) {
        type.Field("_missionReward", &AbstractMissionRoot::_missionReward)
            .Field("_winPanelPrefab", &AbstractMissionRoot::_winPanelPrefab)
            .Field("_losePanelPrefab", &AbstractMissionRoot::_losePanelPrefab)
            .Field("_services", &AbstractMissionRoot::_services)
            .Field("_winChecker", &AbstractMissionRoot::_winChecker)
            .Field("_spawnPoint", &AbstractMissionRoot::_spawnPoint);
    }

    virtual void Initilize(platform::VehicleController* _car, RewardHandler* _handler,
                           std::function<void()> _restart, std::string MissionSaveKey);
    virtual void DisableMission();
    virtual void SpawnWinPanel();
    void SpawnLosePanel();
    void HandleMissionResult(bool IsWin);

    const std::string& missionKey() const { return _missionKey; }

    std::shared_ptr<const RewardContainer> _missionReward;
    platform::TemplateRef _winPanelPrefab;
    platform::TemplateRef _losePanelPrefab;
    std::vector<platform::Ref<AbstractMissionService>> _services;
    platform::Ref<WinConditionsChecker> _winChecker;
    platform::Ref<SpawnPoint> _spawnPoint;

  protected:
    std::string _missionKey;
    std::function<void()> _restart;

  private:
    void WinStep();
    void LoseStep(const ILoseEventListener* source);
    // The lose panel's line: what the car touched.
    std::string _loseReason;
    platform::Ref<RewardHandler> _rewardHandler;
};

}  // namespace cardrive
