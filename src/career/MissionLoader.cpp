/*
 * Carries a mission from its key to a running attempt. LoadMission loads the template under the
 * loading overlay, waits for the car and creates a copy; StartMission then runs the pre-mission
 * events and initializes the mission root with a restart callback. That callback leads to
 * RestartCurrentMission, which destroys the attempt and goes through CreateMission and
 * StartMission again with the same template and result key. MissionCarierStarter feeds this path
 * with the stored chapter and mission.
 */
#include "career/MissionLoader.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/AdManager.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::Log;
using platform::Ref;

void MissionLoader::Reflect(platform::TypeBuilder<MissionLoader>& type) {
    type.Field("_loader", &MissionLoader::_loader)
        .Field("_spawner", &MissionLoader::_spawner)
        .Field("_eventsHandler", &MissionLoader::_eventsHandler)
        .Field("_rewardHandler", &MissionLoader::_rewardHandler)
        .Field("_loadFailedPanel", &MissionLoader::_loadFailedPanel);
}

void MissionLoader::Awake() {
    if (IGettingCar* spawner = _spawner.Get()) {
        // The car arrives when the spawner reports it, so only a reference is kept here;
        // LoadMission checks it once a frame before creating the mission.
        spawner->SubscribeOnGettingCar(this, [this](platform::VehicleController* car) {
            _car = Ref<platform::VehicleController>(car);
        });
    } else {
        Log::Error("mission loader '" + gameObject().name() +
                   "' has no car spawner (_spawner): no mission can start");
    }
}

void MissionLoader::InitializeLoad(MissionType _type, std::string _missionIndex,
                                   std::string _missionResultSaveKey) {
    InitializeLoad(MissionTypeName(_type) + _missionIndex, std::move(_missionResultSaveKey));
}

void MissionLoader::InitializeLoad(std::string _missionKey, std::string _missionResultSaveKey) {
    StartRoutine(LoadMission(std::move(_missionKey), std::move(_missionResultSaveKey)));
}

// The strings are taken by value because the coroutine keeps its parameters across suspensions;
// references to a caller's strings could dangle after the first co_await.
platform::Routine MissionLoader::LoadMission(std::string _missionKey,
                                             std::string _missionResultSaveKey) {
    platform::AssetSystem* assets = world().services().assets;
    if (!assets) co_return;
    platform::AssetHandle handle = assets->LoadAsync(_missionKey);
    _missionLoads.push_back(handle);
    if (Loader* overlay = _loader.Get()) overlay->StartLoading();
    co_await platform::WaitFor{handle};
    // A finished load may still hold no template, so both are tested before the handle is
    // dereferenced further down.
    if (!handle->Succeeded() || !handle->Template()) {
        ReportFailure(_missionKey, handle->Error());
        co_return;
    }
    while (!_car) co_await platform::NextFrame{};
    AbstractMissionRoot* root = CreateMission(*handle->Template(), _missionKey);
    if (!root) {
        ReportFailure(_missionKey, "its root object carries no mission root");
        co_return;
    }
    // The overlay goes before StartMission so that it does not cover the pre-mission events.
    if (Loader* overlay = _loader.Get()) overlay->DisableLoading();
    StartMission(handle->Template(), Ref<AbstractMissionRoot>(root),
                 std::move(_missionResultSaveKey));
}

AbstractMissionRoot* MissionLoader::CreateMission(const platform::ObjectTemplate& templ,
                                                  const std::string& key) {
    platform::GameObject* object = platform::Instantiate(world(), templ);
    if (!object) return nullptr;
    if (auto* root = object->GetComponent<AbstractMissionRoot>()) return root;
    Log::Error("mission template '" + key + "' has no mission root on its root object");
    // The copy already exists at this point, so it is removed here; otherwise a mission without a
    // root would stay in the world.
    platform::DestroyInstance(world(), object);
    return nullptr;
}

void MissionLoader::StartMission(std::shared_ptr<const platform::ObjectTemplate> templ,
                                 Ref<AbstractMissionRoot> root, std::string resultKey) {
    Ref<MissionLoader> self(this);
    // May run long after this call, once the events are over. The loader and the mission are
    // therefore held as Refs and checked again, while the shared pointer keeps the template alive
    // for restarts.
    auto start = [self, templ, root, resultKey] {
        MissionLoader* loader = self.Get();
        AbstractMissionRoot* mission = root.Get();
        if (!loader || !mission) return;
        // Bound to this attempt's own root, so a restart destroys exactly this copy. The next
        // attempt passes through StartMission and gets a new callback bound to its own root.
        auto restart = [self, templ, root, resultKey] {
            if (MissionLoader* l = self.Get()) l->RestartCurrentMission(templ, root, resultKey);
        };
        // The car is read when the mission starts, not when the closure is made, so the mission
        // gets the one reported last.
        mission->Initilize(loader->_car.Get(), loader->_rewardHandler.Get(), restart, resultKey);
    };
    if (PreMissionEventsHandler* events = _eventsHandler.Get()) {
        StartRoutine(events->StartEvents(start));
    } else {
        start();
    }
}

void MissionLoader::RestartCurrentMission(
    std::shared_ptr<const platform::ObjectTemplate> _missionPrefab,
    Ref<AbstractMissionRoot> _currentMission, std::string _missionResultSaveKey) {
    // The old attempt was handed the callback that led here. The arguments are this call's own
    // copies, so destroying that attempt cannot take the template or the result key away.
    if (AbstractMissionRoot* current = _currentMission.Get())
        world().Destroy(&current->gameObject());
    if (AdManager* ads = AdManager::_instance.Get()) {
        ads->ShowInterstitial();
    } else {
        Log::Warning("no ad service is running: the restart shows no interstitial");
    }
    if (!_missionPrefab) return;
    AbstractMissionRoot* root = CreateMission(*_missionPrefab, _missionPrefab->Key());
    if (!root) return;
    StartMission(_missionPrefab, Ref<AbstractMissionRoot>(root), std::move(_missionResultSaveKey));
}

void MissionLoader::ReportFailure(const std::string& key, const std::string& why) {
    // The colon is added only with a reason: "missing" gives "could not be loaded: missing", an
    // empty one ends at "loaded".
    const std::string detail = why.empty() ? std::string() : ": " + why;
    Log::Error("mission template '" + key + "' could not be loaded" + detail);
    // The overlay would otherwise cover the scene for good.
    if (Loader* overlay = _loader.Get()) overlay->DisableLoading();
    if (MissionLoadFailedPanel* panel = _loadFailedPanel.Get())
        panel->Show("The mission " + key + " could not be loaded.");
}

void MissionCarierStarter::Reflect(platform::TypeBuilder<MissionCarierStarter>& type) {
    type.Field("_loader", &MissionCarierStarter::_loader);
}

std::string MissionCarierStarter::MissionKey(int chapter, int mission) {
    // Chapter 1 and mission 4 give "Carier1_4", which LoadMission passes to the asset system, so
    // the content has to use the same form.
    return ComposeKey(StringConstants::CarierSceneKey, chapter, "_" + std::to_string(mission));
}

std::string MissionCarierStarter::ResultKey(int chapter, int mission) {
    return ComposeKey(StringConstants::CarierMissionResultKey, chapter, mission);
}

void MissionCarierStarter::Awake() {
    MissionLoader* loader = _loader.Get();
    auto* prefs = world().services().prefs;
    // Without a loader or a store no mission is started; with a store that lacks the keys, the
    // defaults choose the mission.
    if (!loader || !prefs) return;
    const int chapter =
        prefs->GetInt(StringConstants::CurrentChapterKey, SavedDefaults::CurrentChapter);
    const int mission =
        prefs->GetInt(StringConstants::CurrentMissionKey, SavedDefaults::CurrentMission);
    // Started on the loader, so the routine belongs to that component and not to this one.
    loader->StartRoutine(
        loader->LoadMission(MissionKey(chapter, mission), ResultKey(chapter, mission)));
}

}  // namespace cardrive
