/*
 * Makes the prize case known to the type registry in one call, covering its records, its
 * components and the content rule for its prize tables.
 */
#include "prize_case/PrizeCaseTypes.h"

#include "prize_case/CaseScroll.h"
#include "prize_case/CaseSlotSpawner.h"
#include "prize_case/CaseUIController.h"
#include "prize_case/ClaimReward.h"
#include "prize_case/Prize.h"
#include "prize_case/PrizeContentRules.h"
#include "prize_case/PrizeHolderSlot.h"

namespace cardrive {

void RegisterPrizeCaseTypes(platform::TypeRegistry& registry) {
    registry.RegisterRecord<Prize>("Prize");
    registry.RegisterRecord<MoneyPrize>("MoneyPrize");
    registry.RegisterRecord<CarPrize>("CarPrize");
    registry.RegisterComponent<PrizeHolderSlot>("PrizeHolderSlot");
    // PrizeContentRules.cpp finds spawners by this same text, so a new name here must be changed
    // there too.
    registry.RegisterComponent<CaseSlotSpawner>("CaseSlotSpawner");
    registry.RegisterComponent<CaseUIController>("CaseUIController");
    registry.RegisterComponent<CaseScroll>("CaseScroll");
    registry.RegisterComponent<ClaimReward>("ClaimReward");
    RegisterPrizeContentRules(registry);
}

}  // namespace cardrive
