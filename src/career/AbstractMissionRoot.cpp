/*
 * Runs one attempt at a mission, from placing the car to the win or lose panel. Initilize enables
 * the services and subscribes to their lose events and to the win checker; after that, events
 * drive the flow into WinStep or LoseStep. Both switch the mission off before showing a panel,
 * which receives the restart callback kept from the start. A win also records stars, hands out the
 * reward and destroys the mission's object, while a loss leaves the object in place.
 */
#include "career/AbstractMissionRoot.h"

#include "career/CollisionProps.h"
#include "career/ILoseEventListener.h"
#include "career/IWinEventListener.h"
#include "career/StarScore.h"
#include "career/WinPanel.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/vehicle/FallRecovery.h"
#include "shell/GameBehavior.h"
#include "shell/SavedState.h"

namespace cardrive {

using platform::Ref;

void AbstractMissionRoot::Initilize(platform::VehicleController* _car, RewardHandler* _handler,
                                    std::function<void()> restart, std::string MissionSaveKey) {
    GameBehavior::IsInMission = true;
    std::vector<Ref<IWinEventListener>> winListeners;
    if (_car) {
        if (SpawnPoint* spawn = _spawnPoint.Get()) {
            // At rest: a restart after a crash must not carry the car's old speed into the
            // cones of the lane before the player has touched the controls.
            const platform::Transform& pose = spawn->transform();
            _car->Teleport(pose.Position(), pose.Rotation(), 0.0f);
            // A car that falls off the world mid-attempt comes back to where the attempt
            // started, not to the nearest edge of the area, far from the bay.
            if (auto* net = world().FindObjectOfType<platform::FallRecovery>())
                net->SetReturnPose(this, pose.Position(), pose.Rotation());
        }
    }
    // Stored before the checker starts, because a win in its first pass goes straight to WinStep,
    // which uses all three.
    _missionKey = std::move(MissionSaveKey);
    _restart = std::move(restart);
    _rewardHandler = Ref<RewardHandler>(_handler);

    // Handlers reach the root through this Ref, so an event that arrives after the root is
    // destroyed does nothing.
    Ref<AbstractMissionRoot> self(this);
    for (const Ref<AbstractMissionService>& entry : _services) {
        AbstractMissionService* service = entry.Get();
        // A service on its way out is neither enabled nor added to the win listeners, so the
        // checker does not wait for it.
        if (!service || service->gameObject().IsDestroyPending()) continue;
        service->EnableService();
        if (auto* lose = dynamic_cast<ILoseEventListener*>(service)) {
            lose->Lose().Subscribe(this, [self, lose] {
                if (AbstractMissionRoot* root = self.Get()) root->LoseStep(lose);
            });
        }
        // Not an else: a service that implements both interfaces can lose the mission and is also
        // waited for by the checker.
        if (auto* win = dynamic_cast<IWinEventListener*>(service)) winListeners.emplace_back(win);
    }

    WinConditionsChecker* checker = _winChecker.Get();
    if (!checker) {
        platform::Log::Error("mission '" + gameObject().name() +
                             "' has no win checker (_winChecker): it cannot be won");
        // The lose subscriptions made above stay in force, so the mission can still be lost.
        return;
    }
    if (winListeners.empty()) {
        // With nothing to wait for the checker would report a win at once.
        platform::Log::Error("mission '" + gameObject().name() +
                             "' lists no win listener among its services: it cannot be won");
        return;
    }
    // Listen first: a mission whose conditions hold already is won in the checker's first pass,
    // which runs inside Initialize.
    checker->Win.Subscribe(this, [self] {
        if (AbstractMissionRoot* root = self.Get()) root->WinStep();
    });
    checker->Initialize(std::move(winListeners));
}

void AbstractMissionRoot::DisableMission() {
    for (const Ref<AbstractMissionService>& entry : _services) {
        if (AbstractMissionService* service = entry.Get()) service->DisableService();
    }
    // Takes the same owner that set the pose in Initilize; a pose left behind would send a later
    // fall back to the start of a finished attempt.
    if (auto* net = world().FindObjectOfType<platform::FallRecovery>()) net->ClearReturnPose(this);
    GameBehavior::IsInMission = false;
}

void AbstractMissionRoot::SpawnWinPanel() {
    auto* panel = platform::InstantiateAs<WinPanel>(world(), _winPanelPrefab);
    if (panel) {
        panel->Initialize(_restart);
        if (_missionReward) panel->ShowReward(*_missionReward);
    }
    StarScore* score = nullptr;
    for (const Ref<AbstractMissionService>& entry : _services) {
        // The cast gives null for every other kind of service, so after the loop a null score
        // means that none keeps stars.
        if ((score = dynamic_cast<StarScore*>(entry.Get()))) break;
    }
    if (!score) return;
    const int stars = score->currentStarsCount();
    if (panel) panel->AddStars(stars);
    // Outside the panel check on purpose of the result: stars are recorded even when the panel
    // could not be created.
    if (auto* prefs = world().services().prefs) WriteIfBetter(*prefs, _missionKey, stars);
}

void AbstractMissionRoot::SpawnLosePanel() {
    auto* panel = platform::InstantiateAs<LosePanel>(world(), _losePanelPrefab);
    if (!panel) return;
    panel->Initialize(_restart);
    if (!_loseReason.empty()) panel->ShowReason(_loseReason);
}

// Shows the panel only, without disabling the mission, granting the reward or destroying the
// object as the two steps below do; a win still records its stars.
void AbstractMissionRoot::HandleMissionResult(bool IsWin) {
    if (IsWin) {
        SpawnWinPanel();
    } else {
        SpawnLosePanel();
    }
}

void AbstractMissionRoot::WinStep() {
    // The services are already disabled when SpawnWinPanel reads the stars, so a StarScore has to
    // keep its count through DisableService.
    DisableMission();
    SpawnWinPanel();
    if (RewardHandler* handler = _rewardHandler.Get()) {
        if (_missionReward) handler->HandleReward(*_missionReward);
    } else if (_missionReward && !_missionReward->_rewards.empty()) {
        platform::Log::Error("mission '" + gameObject().name() +
                             "' was won with no reward handler: its reward is not granted");
    }
    // Comes last, since the steps above still read this object's reward, key and services.
    world().Destroy(&gameObject());
}

void AbstractMissionRoot::LoseStep(const ILoseEventListener* source) {
    // Only a touched prop gives a reason: if WhatWasTouched returns "a cone", the panel shows "You
    // touched a cone". After other losses an empty reason leaves ShowReason uncalled.
    if (const auto* prop = dynamic_cast<const CollisionProps*>(source))
        _loseReason = "You touched " + prop->WhatWasTouched();
    DisableMission();
    // DisableMission does not stop the checker, and the object outlives a loss, so without this a
    // win could still be reported after it.
    if (WinConditionsChecker* checker = _winChecker.Get()) checker->Disable();
    SpawnLosePanel();
}

}  // namespace cardrive
