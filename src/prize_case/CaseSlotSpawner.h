#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "prize_case/Prize.h"
#include "prize_case/PrizeDraw.h"

namespace cardrive {

class PrizeHolderSlot;

// Fills the prize strip with slots, each showing a prize drawn by the table's probabilities,
// and clears it again. Closing the case (disabling this, or its return control) raises
// _emergencyQuitCheck first, so a spin in progress still hands out a prize.
class CaseSlotSpawner : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CaseSlotSpawner>& type);

    void Awake() override;
    void OnDisable() override;

    void SpawnPrizes(int count);
    void ClearSlots();
    PrizePtr GenereteRandomPrize();
    // The prize of the slot at this list position. A position outside the strip gives the last
    // slot's prize (null only for an empty strip), with a warning.
    PrizePtr GetSlotWithIndexPosition(int index) const;
    void ReturnAction();

    int _currentSlotsCount() const { return static_cast<int>(_slots.size()); }
    const std::vector<platform::Ref<platform::GameObject>>& slots() const { return _slots; }
    // Tests make the draws repeatable.
    void SetSeed(std::uint32_t seed) { _drawer = PrizeDrawer(seed); }

    platform::Ref<platform::GameObject> ContentTransform;
    PrizeList _prizes;
    platform::TemplateRef _slotPrefab;
    std::vector<float> Cumulative;
    platform::Event<> _emergencyQuitCheck;

  private:
    void BuildTable();
    std::vector<platform::Ref<platform::GameObject>> _slots;
    PrizeDrawer _drawer;
    bool _tableBuilt = false;
};

}  // namespace cardrive
