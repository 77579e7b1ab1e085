#pragma once

#include "career/RewardContainer.h"
#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "shell/IWallet.h"

namespace cardrive {

// Grants rewards: money through the scene's wallet, a car as its won marker.
class RewardHandler : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<RewardHandler>& type);

    void HandleReward(const RewardContainer& _container);

    platform::Ref<IWallet> _service;
};

}  // namespace cardrive
