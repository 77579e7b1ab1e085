/*
 * Pays out a reward container entry by entry, in list order. Money goes to the wallet and a car
 * becomes a marker in the preferences, so the two kinds depend on different services and one can
 * be granted without the other.
 */
#include "career/RewardHandler.h"

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

void RewardHandler::Reflect(platform::TypeBuilder<RewardHandler>& type) {
    type.Field("_service", &RewardHandler::_service);
}

// Nothing here remembers what was already paid: a second call with the same container adds the
// money again.
void RewardHandler::HandleReward(const RewardContainer& _container) {
    for (const RewardContainer::Reward& reward : _container._rewards) {
        switch (reward._type) {
            case RewardContainer::RewardType::Money:
                // A missing wallet is logged with the amount and the loop goes on, so cars later
                // in the list are still granted.
                if (IWallet* wallet = _service.Get()) {
                    wallet->AddMoney(reward._data);
                } else {
                    platform::Log::Error("reward handler '" + gameObject().name() +
                                         "' has no wallet (_service): " +
                                         std::to_string(reward._data) + " money not paid");
                }
                break;
            case RewardContainer::RewardType::Car:
                if (auto* prefs = world().services().prefs)
                    WriteMarker(*prefs, ComposeKey(StringConstants::WonCarKey, reward._data), true);
                break;
        }
    }
}

}  // namespace cardrive
