#pragma once

#include <functional>
#include <vector>

#include "career/RewardContainer.h"
#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "shell/SceneLoaderSystem.h"

namespace cardrive {

// The panel after a win: the stars earned and the reward, restart, the next mission of the
// chapter and the way back to the garage.
class WinPanel : public platform::Component {
  public:
    // The last mission index of a chapter that the next-mission control leads to.
    static constexpr int LastMissionIndex = 9;

    static void Reflect(platform::TypeBuilder<WinPanel>& type);

    void Initialize(std::function<void()> _restart);
    void NextMission();
    void AddStars(int _starsAmount);
    // Says what the win paid.
    void ShowReward(const RewardContainer& reward);
    void Back();
    void Disable();

    platform::Ref<SceneLoaderSystem> _sceneLoader;
    platform::Ref<platform::Button> _restartButton;
    platform::Ref<platform::Button> _backToMenuButton;
    platform::Ref<platform::Button> _nextButton;
    platform::Ref<platform::Text> _rewardAmountText;
    std::vector<platform::Ref<platform::GameObject>> _stars;
};

// The panel after a loss: what was touched, restart and the way back to the garage.
class LosePanel : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<LosePanel>& type);

    void Initialize(std::function<void()> _restart);
    void ShowReason(const std::string& reason);
    void BackToGarage();

    platform::Ref<SceneLoaderSystem> _sceneLoader;
    platform::Ref<platform::Button> _restartButton;
    platform::Ref<platform::Text> _reasonText;
};

}  // namespace cardrive
