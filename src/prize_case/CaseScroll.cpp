/*
 * Runs a prize strip that scrolls past the screen centre, slows as slots go by and stops on the
 * slot that gives the prize. StartSpin draws how many slots must pass; each FixedUpdate then moves
 * the strip, counts the slot under a ray and derives the next speed, while LateUpdate only smooths
 * what is drawn. Despite its name, IsCaseOpened is true only while a spin runs. ResetToDefault
 * zeroes the slot count, which StartSpin does not, so a reset belongs between two spins.
 */
#include "prize_case/CaseScroll.h"

#include <algorithm>

#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Physics2D.h"
#include "platform/ui/UiSystem.h"
#include "prize_case/CaseSlotSpawner.h"
#include "prize_case/CaseUIController.h"
#include "prize_case/ClaimReward.h"
#include "prize_case/PrizeHolderSlot.h"
#include "shell/AdManager.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::GameObject;
using platform::Log;

namespace {
// The stop test opens once the strip is this slow.
constexpr float kStopTestSpeed = -200.0f;
// A slot this close to the win marker has arrived.
constexpr float kArrivedDistance = 2.0f;
// Closer than this the strip jumps the rest of the way at once.
constexpr float kCreepJumpDistance = 30.0f;

float Distance2D(const GameObject& a, const GameObject& b) {
    return glm::distance(glm::vec2(a.transform().Position()), glm::vec2(b.transform().Position()));
}

PrizePtr PrizeOf(const GameObject& slot) {
    auto* holder = slot.GetComponent<PrizeHolderSlot>();
    return holder ? holder->_prize : nullptr;
}
}  // namespace

// The registered names are plain strings, odd spellings included, so renaming a member in C++
// leaves its registered name as it was.
void CaseScroll::Reflect(platform::TypeBuilder<CaseScroll>& type) {
    type.Field("_rewardCaseService", &CaseScroll::_rewardCaseService)
        .Field("_caseUi", &CaseScroll::_caseUi)
        .Field("_slotSpawner", &CaseScroll::_slotSpawner)
        .Field("_spinPanel", &CaseScroll::_spinPanel)
        .Field("_winPosition", &CaseScroll::_winPosition)
        .Field("_tickSound", &CaseScroll::_tickSound)
        .Field("_stopSound", &CaseScroll::_stopSound)
        .Field("IsUsedRewardPopUp", &CaseScroll::IsUsedRewardPopUp)
        .Field("_slotsNumber", &CaseScroll::_slotsNumber)
        .Operation("StartSpin", &CaseScroll::StartSpin)
        .Operation("WatchAdToEbableSpin", &CaseScroll::WatchAdToEbableSpin)
        .Operation("ResetToDefault", &CaseScroll::ResetToDefault);
}

void CaseScroll::OnEnable() {
    if (CaseSlotSpawner* spawner = _slotSpawner.Get()) {
        // Rebuilt, not added to: a reset while the case was closed has already filled it.
        spawner->ClearSlots();
        spawner->SpawnPrizes(_slotsNumber);
    }
    Speed = kFullSpeed;
    // ResetToDefault puts the strip back here, so the position is taken before a spin moves it.
    if (GameObject* strip = _spinPanel.Get()) StartPosition = strip->transform().Position();
    auto* prefs = world().services().prefs;
    const bool unlocked = prefs && ReadMarker(*prefs, StringConstants::CaseAccessKey);
    if (CaseUIController* ui = _caseUi.Get()) {
        if (unlocked) {
            ui->EnableSpinButton();
        } else {
            ui->RestartSystem();
        }
    }
}

void CaseScroll::Start() {
    if (CaseSlotSpawner* spawner = _slotSpawner.Get()) {
        platform::Ref<CaseScroll> self(this);
        spawner->_emergencyQuitCheck.Subscribe(this, [self] {
            if (self) self->EmergencyQuitCheck();
        });
    } else {
        Log::Error("CaseScroll on '" + gameObject().name() + "' has no _slotSpawner");
    }
    // The game closing mid-spin (the window shut, Quit) stops the strip as closing the case
    // does and takes the prize it offers: the spin was paid for with a video.
    if (platform::AppPlatform* app = platform::AppPlatform::Of(world())) {
        // IsCaseOpened is tested here as well because EmergencyQuitCheck clears it and reports
        // nothing back; ProcessReward must follow only a spin that was really cut short.
        app->closing.Subscribe(this, [this] {
            if (!IsCaseOpened) return;
            EmergencyQuitCheck();
            if (ClaimReward* panel = _rewardCaseService.Get()) panel->ProcessReward();
        });
    }
}

void CaseScroll::WatchAdToEbableSpin() {
    AdManager* ads = AdManager::_instance.Get();
    if (!ads) {
        Log::Error("the prize case needs a rewarded video, but no ad service runs");
        return;
    }
    platform::World* world = &this->world();
    platform::Ref<CaseScroll> self(this);
    // The world is captured apart from the component: if the case is gone when the video
    // completes, the paid spin is still saved and only the button update is dropped.
    ads->_onCompleteRewarded.Subscribe([world, self] {
        if (auto* prefs = world->services().prefs)
            prefs->SetInt(StringConstants::CaseAccessKey, SetMarker);
        if (!self) return;
        if (CaseUIController* ui = self->_caseUi.Get()) ui->EnableSpinButton();
    });
    ads->ShowRewarded();
}

// With 60 slots the draw is between 10 and 40. With 30 it is between -20 and 10, and the clamp
// lifts anything below 1. The inner max keeps the upper bound from falling below the lower one,
// which std::clamp requires.
int CaseScroll::RandomNumberOfSlotsToPrize() {
    // At least one slot must pass, or the speed (a share of the slots still to come) is undefined.
    return std::clamp(_drawer.Between(_slotsNumber - 50, _slotsNumber - 20), 1,
                      std::max(_slotsNumber, 1));
}

void CaseScroll::StartSpin() {
    CaseSlotSpawner* spawner = _slotSpawner.Get();
    if (!spawner || spawner->_currentSlotsCount() == 0) {
        Log::Error("CaseScroll on '" + gameObject().name() +
                   "': the strip has no slots, so it cannot spin");
        return;
    }
    IsCaseOpened = true;
    SlotsToEnd = RandomNumberOfSlotsToPrize();
    // One watched video gives one spin, also across openings and restarts.
    if (auto* prefs = world().services().prefs)
        prefs->SetInt(StringConstants::CaseAccessKey, UnsetMarker);
    if (CaseUIController* ui = _caseUi.Get()) ui->DisableSpinButton();
}

void CaseScroll::MoveStrip(float distance) {
    if (GameObject* strip = _spinPanel.Get())
        strip->transform().Translate(strip->transform().Right() * distance);
}

// Undoes LateUpdate's blended position, so movement and ray tests start from where the last step
// really ended. Without it the strip would lose part of a step whenever a frame was drawn in
// between.
void CaseScroll::SetDrawnAtStep() {
    if (_drawnBetweenSteps && _spinPanel) _spinPanel->transform().SetPosition(_stepTo);
    _drawnBetweenSteps = false;
}

void CaseScroll::FixedUpdate() {
    if (!IsCaseOpened) return;
    GameObject* strip = _spinPanel.Get();
    SetDrawnAtStep();
    if (strip) _stepFrom = strip->transform().Position();
    Step();
    // A step that ended the spin records no target, so LateUpdate leaves the strip exactly where
    // it stopped.
    if (strip && IsCaseOpened) {
        _stepTo = strip->transform().Position();
        _drawnBetweenSteps = true;
    }
}

// Draws the strip between the last two steps: from x 100 to x 90 with a blend of 0.5, it appears
// at 95.
void CaseScroll::LateUpdate() {
    if (!_drawnBetweenSteps || !IsCaseOpened || !_spinPanel) return;
    const float blend = world().time().fixedStepBlend;
    _spinPanel->transform().SetPosition(glm::mix(_stepFrom, _stepTo, blend));
}

void CaseScroll::Step() {
    const float dt = world().time().fixedDeltaTime;
    MoveStrip(Speed * dt);
    // The speed is the share of slots still to pass: with 40 to pass and 30 counted, a quarter of
    // full speed. Speeds are negative, so counting past the target turns the result positive, and
    // the next line holds it at zero.
    Speed = kFullSpeed * static_cast<float>(SlotsToEnd - _slotsCounted) /
            static_cast<float>(SlotsToEnd);
    if (Speed > 0.0f) Speed = 0.0f;

    const platform::ScreenSize& screen = platform::UiSystem::Of(world()).screen();
    const glm::vec2 origin{static_cast<float>(screen.width / 2),
                           static_cast<float>(screen.height / 2)};
    const platform::RaycastHit2D hit = platform::Physics2D::Raycast(world(), origin, {0.0f, 1.0f});
    // A miss may be just a gap between slots, so the spin ends here only if the last slot has gone
    // by.
    if (!hit) {
        StopAtLastSlotIfPassed(origin);
        return;
    }
    GameObject& slot = hit.collider->gameObject();
    CheckRaycastTarget(&slot);
    GameObject* marker = _winPosition.Get();
    if (!marker) return;
    // Both tests are needed: without the speed limit, a slot that happened to be near the marker
    // at full speed would end the spin early.
    if (Speed >= kStopTestSpeed && Distance2D(slot, *marker) < kArrivedDistance) {
        const glm::vec3 at = slot.transform().Position();
        slot.transform().SetPosition({marker->transform().Position().x, at.y, 0.0f});
        Stop(slot);
        return;
    }
    if (Speed == 0.0f) {
        // Matching the target to the count keeps the speed at zero while the strip closes in. With
        // a step of 0.02 s, a slot 100 away moves 2 nearer; under 30 it covers the rest at once,
        // and a later step's arrival test ends the spin.
        SlotsToEnd = _slotsCounted;
        const float d = Distance2D(slot, *marker);
        MoveStrip(d >= kCreepJumpDistance ? -d * dt : -d);
    }
}

bool CaseScroll::StopAtLastSlotIfPassed(const glm::vec2& rayOrigin) {
    CaseSlotSpawner* spawner = _slotSpawner.Get();
    if (!spawner || spawner->slots().empty()) return false;
    GameObject* last = spawner->slots().back().Get();
    // A last slot at or right of the ray is still to come, so the strip scrolls on.
    if (!last || last->transform().Position().x >= rayOrigin.x) return false;
    // Run out of slots: rather than scrolling on forever, bring the last one back to the marker.
    if (GameObject* marker = _winPosition.Get(); marker && _spinPanel) {
        const float back = marker->transform().Position().x - last->transform().Position().x;
        _spinPanel->transform().Translate({back, 0.0f, 0.0f});
    }
    Stop(*last);
    return true;
}

void CaseScroll::Stop(GameObject& slot) {
    StopScrolling(PrizeOf(slot));
    IsCaseOpened = false;
}

// A slot stays under the ray for several steps but counts and ticks once. The previous slot is
// remembered across gaps, so meeting it again after a miss adds nothing.
void CaseScroll::CheckRaycastTarget(GameObject* _hittedObject) {
    if (_previousSlot && _previousSlot.Get() == _hittedObject) return;
    _previousSlot = platform::Ref<GameObject>(_hittedObject);
    ++_slotsCounted;
    if (platform::AudioSource* tick = _tickSound.Get()) tick->Play();
}

void CaseScroll::StopScrolling(PrizePtr _prizeData) {
    Speed = 0.0f;
    if (IsUsedRewardPopUp) {
        if (ClaimReward* panel = _rewardCaseService.Get()) {
            platform::Ref<CaseScroll> self(this);
            // The panel gets its prize and callback before it is activated. The callback holds a
            // Ref because the panel may call it after this component is gone.
            panel->Initizlize(
                [self] {
                    if (self) self->ResetToDefault();
                },
                std::move(_prizeData));
            panel->gameObject().SetActive(true);
        }
    }
    if (CaseUIController* ui = _caseUi.Get()) ui->EnableRewardClaimer();
    if (platform::AudioSource* sound = _stopSound.Get()) sound->Play();
}

// Does nothing when no spin runs. Otherwise the prize is looked up by the spin's target before
// ResetToDefault clears the slots.
void CaseScroll::EmergencyQuitCheck() {
    if (!IsCaseOpened) return;
    SetDrawnAtStep();
    IsCaseOpened = false;
    CaseSlotSpawner* spawner = _slotSpawner.Get();
    StopScrolling(spawner ? spawner->GetSlotWithIndexPosition(SlotsToEnd) : nullptr);
    ResetToDefault();
}

void CaseScroll::ResetToDefault() {
    // A flag left set would make the next spin's first FixedUpdate move the strip to the old
    // _stepTo instead of starting from StartPosition.
    _drawnBetweenSteps = false;
    _slotsCounted = 0;
    // This width-scaled speed drives at most the first step of the next spin, since Step moves the
    // strip first and then recomputes Speed from kFullSpeed.
    Speed = static_cast<float>(platform::UiSystem::Of(world()).screen().width) / kReferenceWidth *
            kFullSpeed;
    IsCaseOpened = false;
    if (GameObject* strip = _spinPanel.Get()) strip->transform().SetPosition(StartPosition);
    if (CaseUIController* ui = _caseUi.Get()) ui->RestartSystem();
    if (CaseSlotSpawner* spawner = _slotSpawner.Get()) {
        spawner->ClearSlots();
        spawner->SpawnPrizes(_slotsNumber);
    }
}

}  // namespace cardrive
