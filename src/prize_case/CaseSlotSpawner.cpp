/*
 * Draws the prizes of a strip and keeps its slots. The probabilities become running sums once, in
 * Awake or at the first draw if that comes earlier, and SpawnPrizes then gives each new slot a
 * prize drawn from them. The slot list keeps spawn order, which is the order
 * GetSlotWithIndexPosition looks prizes up in, until ClearSlots destroys the objects and empties
 * it.
 */
#include "prize_case/CaseSlotSpawner.h"

#include <glm/glm.hpp>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "prize_case/PrizeHolderSlot.h"

namespace cardrive {

using platform::Log;

void CaseSlotSpawner::Reflect(platform::TypeBuilder<CaseSlotSpawner>& type) {
    type.Field("ContentTransform", &CaseSlotSpawner::ContentTransform)
        .Field("_prizes", &CaseSlotSpawner::_prizes)
        .Field("_slotPrefab", &CaseSlotSpawner::_slotPrefab)
        .Operation("ReturnAction", &CaseSlotSpawner::ReturnAction);
}

void CaseSlotSpawner::Awake() {
    BuildTable();
}

void CaseSlotSpawner::BuildTable() {
    // Later calls return here, so a change to _prizes or to a Probability after the first build
    // does not reach Cumulative.
    if (_tableBuilt) return;
    _tableBuilt = true;
    std::vector<float> probabilities;
    probabilities.reserve(_prizes.size());
    for (std::size_t i = 0; i < _prizes.size(); ++i) {
        if (!_prizes[i]) {
            // A missing record draws nothing but keeps the positions of the others.
            Log::Error("CaseSlotSpawner on '" + gameObject().name() + "': _prizes[" +
                       std::to_string(i) + "] is not a prize; it is never drawn");
        }
        probabilities.push_back(_prizes[i] ? _prizes[i]->Probability : 0.0f);
    }
    // Shares of 0.5, 0.3 and 0.2 become sums of about 0.5, 0.8 and 1.0; a draw of 0.6 then gives
    // position 1.
    Cumulative = RunningSums(probabilities);
    if (!Cumulative.empty() && Cumulative.back() > 1.0f) Log::Debug("Probabilities exceed 100%");
    if (_prizes.empty())
        Log::Error("CaseSlotSpawner on '" + gameObject().name() +
                   "' has no prizes (_prizes): its slots stay empty");
}

PrizePtr CaseSlotSpawner::GenereteRandomPrize() {
    BuildTable();
    const int position = PrizePositionFor(Cumulative, _drawer.Draw());
    if (position < 0) return nullptr;
    // A missing record at the drawn position falls back to the nearest real prize before it.
    for (int i = position; i >= 0; --i) {
        // A missing record can be drawn when it is last and the sums stay below 1: sums 0.5 and
        // 0.5 with a draw of 0.7 give position 1, and the loop steps back to 0.
        if (_prizes[static_cast<std::size_t>(i)]) return _prizes[static_cast<std::size_t>(i)];
    }
    for (const PrizePtr& prize : _prizes) {
        if (prize) return prize;
    }
    return nullptr;
}

void CaseSlotSpawner::SpawnPrizes(int count) {
    platform::GameObject* content = ContentTransform.Get();
    if (!content || !_slotPrefab) {
        Log::Error("CaseSlotSpawner on '" + gameObject().name() +
                   "' needs ContentTransform and _slotPrefab to fill the strip");
        return;
    }
    // New slots are added behind existing ones. The clamp keeps a negative count from becoming a
    // huge unsigned size.
    _slots.reserve(_slots.size() + static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i) {
        auto* slot =
            platform::InstantiateAs<PrizeHolderSlot>(world(), _slotPrefab, &content->transform());
        if (!slot) return;  // the template is broken: one message is enough
        slot->Instantiate(GenereteRandomPrize());
        slot->transform().SetLocalScale(glm::vec3(1.0f));
        _slots.emplace_back(&slot->gameObject());
    }
    Log::Debug(std::to_string(_slots.size()));
}

void CaseSlotSpawner::ClearSlots() {
    for (const auto& slot : _slots) {
        // A slot object may already be gone, so each reference is resolved before it is destroyed.
        if (platform::GameObject* object = slot.Get()) world().Destroy(object);
    }
    _slots.clear();
}

PrizePtr CaseSlotSpawner::GetSlotWithIndexPosition(int index) const {
    Log::Debug(std::to_string(_slots.size()));
    Log::Debug(std::to_string(index));
    if (_slots.empty()) return nullptr;
    if (index < 0 || index >= static_cast<int>(_slots.size())) {
        Log::Warning("prize strip: no slot at position " + std::to_string(index) + " of " +
                     std::to_string(_slots.size()) + "; the last slot's prize is given");
        // With 120 slots, index 125 becomes 119.
        index = static_cast<int>(_slots.size()) - 1;
    }
    platform::GameObject* object = _slots[static_cast<std::size_t>(index)].Get();
    auto* slot = object ? object->GetComponent<PrizeHolderSlot>() : nullptr;
    // Null also results when the slot's object is gone or the slot holds no prize.
    return slot ? slot->_prize : nullptr;
}

void CaseSlotSpawner::ReturnAction() {
    _emergencyQuitCheck.Invoke();
}

void CaseSlotSpawner::OnDisable() {
    // Raised before ClearSlots because listeners may still need the slots. ReturnAction raises the
    // same event, so listeners must bear being called twice.
    _emergencyQuitCheck.Invoke();
    ClearSlots();
}

}  // namespace cardrive
