#pragma once

#include <functional>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "prize_case/Prize.h"

namespace cardrive {

class CarSpawner;
class IWallet;
class MoneyService;

// The panel that shows the prize the strip stopped on and lets the player take it, once.
class ClaimReward : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<ClaimReward>& type);

    // Grants one prize: money into the wallet, or a car marked as won and shown at once.
    class RewardListener {
      public:
        RewardListener(IWallet* _wallet, CarSpawner* _spawner);
        // False when nothing was granted (no prize, or a kind that grants nothing).
        bool ClaimReward(const Prize* _prize);

      private:
        IWallet* _wallet;
        CarSpawner* _spawner;
    };

    // A prize on show when the game closes is taken then: closing the window on the panel must
    // not throw away a spin the player paid for with a video.
    void Awake() override;

    void Initizlize(std::function<void()> _exitAction, PrizePtr prizeData);
    // Takes the prize on show. A prize is taken once per stop: pressing again does nothing.
    void ProcessReward();

    const PrizePtr& prizeData() const { return _prizeData; }
    bool IsClaimed() const { return _claimed; }

    platform::Ref<platform::Button> _exitButton;
    platform::Ref<platform::Image> _icon;
    platform::Ref<platform::Text> _congratulationText;
    platform::Ref<MoneyService> _money;
    platform::Ref<CarSpawner> _spawner;
    // Played when a prize is taken (optional).
    platform::Ref<platform::AudioSource> _claimSound;

  private:
    PrizePtr _prizeData;
    bool _claimed = false;
};

}  // namespace cardrive
