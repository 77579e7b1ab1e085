#pragma once

#include <glm/glm.hpp>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "prize_case/Prize.h"
#include "prize_case/PrizeDraw.h"

namespace cardrive {

class CaseSlotSpawner;
class CaseUIController;
class ClaimReward;

// The spin of the prize case. A watched rewarded video unlocks one spin; the strip then slides
// left, slowing as slots pass the marker ray at the centre of the screen, until the drawn
// number of slots has passed; it creeps until a slot lies on the win marker and hands that
// slot's prize to the claim panel.
class CaseScroll : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CaseScroll>& type);

    // The strip's full speed, in units (screen pixels) per second; negative moves it left.
    static constexpr float kFullSpeed = -8000.0f;
    // The screen width the full speed is meant for.
    static constexpr float kReferenceWidth = 2960.0f;

    void OnEnable() override;
    void Start() override;
    void FixedUpdate() override;
    // Draws the strip between its last two physics steps, so it scrolls smoothly at any frame
    // rate; the next step starts again from where the last one left it.
    void LateUpdate() override;

    void StartSpin();
    void WatchAdToEbableSpin();
    void ResetToDefault();
    void StopScrolling(PrizePtr _prizeData);
    void CheckRaycastTarget(platform::GameObject* _hittedObject);
    void EmergencyQuitCheck();
    int RandomNumberOfSlotsToPrize();

    // Tests make the spins repeatable.
    void SetSeed(std::uint32_t seed) { _drawer = PrizeDrawer(seed); }

    platform::Ref<ClaimReward> _rewardCaseService;
    platform::Ref<CaseUIController> _caseUi;
    platform::Ref<CaseSlotSpawner> _slotSpawner;
    platform::Ref<platform::GameObject> _spinPanel;
    platform::Ref<platform::GameObject> _winPosition;
    // Played once per slot counted, and when the strip stops (both optional).
    platform::Ref<platform::AudioSource> _tickSound;
    platform::Ref<platform::AudioSource> _stopSound;
    bool IsUsedRewardPopUp = true;
    bool IsCaseOpened = false;
    float Speed = kFullSpeed;
    int _slotsNumber = 120;
    int _slotsCounted = 0;
    int SlotsToEnd = 0;
    glm::vec3 StartPosition{0.0f};

  private:
    void Step();
    void SetDrawnAtStep();
    void MoveStrip(float distance);
    // True when the strip has run past its last slot; it then stops on that slot.
    bool StopAtLastSlotIfPassed(const glm::vec2& rayOrigin);
    void Stop(platform::GameObject& slot);

    platform::Ref<platform::GameObject> _previousSlot;
    PrizeDrawer _drawer;
    // The strip's position before and after the last physics step, while it is drawn between.
    glm::vec3 _stepFrom{0.0f}, _stepTo{0.0f};
    bool _drawnBetweenSteps = false;
};

}  // namespace cardrive
