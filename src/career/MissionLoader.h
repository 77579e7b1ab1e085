#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "career/AbstractMissionRoot.h"
#include "career/MissionLoadFailedPanel.h"
#include "career/MissionType.h"
#include "career/PreMissionEventsHandler.h"
#include "career/RewardHandler.h"
#include "platform/assets/AssetSystem.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TypeRegistry.h"
#include "shell/IGettingCar.h"
#include "shell/Loader.h"

namespace cardrive {

// Turns a request for a mission into a running mission: loads its template, waits for the
// scene's car, creates the mission, runs the pre-mission events and starts the mission root.
// Restarts replace an attempt by a fresh copy of the same template, without loading again.
class MissionLoader : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionLoader>& type);

    void Awake() override;

    // A city mission: the type's name followed by the index is the template's key.
    void InitializeLoad(MissionType _type, std::string _missionIndex,
                        std::string _missionResultSaveKey);
    void InitializeLoad(std::string _missionKey, std::string _missionResultSaveKey);
    platform::Routine LoadMission(std::string _missionKey, std::string _missionResultSaveKey);
    void RestartCurrentMission(std::shared_ptr<const platform::ObjectTemplate> _missionPrefab,
                               platform::Ref<AbstractMissionRoot> _currentMission,
                               std::string _missionResultSaveKey);

    platform::VehicleController* car() const { return _car.Get(); }

    platform::Ref<Loader> _loader;
    platform::Ref<IGettingCar> _spawner;
    platform::Ref<PreMissionEventsHandler> _eventsHandler;
    platform::Ref<RewardHandler> _rewardHandler;
    platform::Ref<MissionLoadFailedPanel> _loadFailedPanel;

  private:
    // Creates a copy of the template; null (reported) when its root has no mission root.
    AbstractMissionRoot* CreateMission(const platform::ObjectTemplate& templ,
                                       const std::string& key);
    void StartMission(std::shared_ptr<const platform::ObjectTemplate> templ,
                      platform::Ref<AbstractMissionRoot> root, std::string resultKey);
    void ReportFailure(const std::string& key, const std::string& why);

    platform::Ref<platform::VehicleController> _car;
    // Kept for the restarts, and never given back.
    std::vector<platform::AssetHandle> _missionLoads;
};

// The career mission scene's entry: starts the mission stored by the career selection.
class MissionCarierStarter : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<MissionCarierStarter>& type);

    void Awake() override;

    // "Carier" + chapter + "_" + mission; and the result key, "CarierMissionResult" + both.
    static std::string MissionKey(int chapter, int mission);
    static std::string ResultKey(int chapter, int mission);

    platform::Ref<MissionLoader> _loader;
};

}  // namespace cardrive
