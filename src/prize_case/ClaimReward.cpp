/*
 * Shows the prize of a stop and grants it at most once. Initizlize stores the prize and clears the
 * claimed flag; ProcessReward, run as an operation or when the app closes, passes the prize to a
 * RewardListener, which chooses the grant by the record's type. The flag is set only after a grant
 * succeeds.
 */
#include "prize_case/ClaimReward.h"

#include "garage/CarSpawner.h"
#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/MoneyService.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::Log;

void ClaimReward::Reflect(platform::TypeBuilder<ClaimReward>& type) {
    type.Field("_exitButton", &ClaimReward::_exitButton)
        .Field("_icon", &ClaimReward::_icon)
        .Field("_congratulationText", &ClaimReward::_congratulationText)
        .Field("_money", &ClaimReward::_money)
        .Field("_spawner", &ClaimReward::_spawner)
        .Field("_claimSound", &ClaimReward::_claimSound)
        .Operation("ProcessReward", &ClaimReward::ProcessReward);
}

ClaimReward::RewardListener::RewardListener(IWallet* _wallet_, CarSpawner* _spawner_)
    : _wallet(_wallet_), _spawner(_spawner_) {}

bool ClaimReward::RewardListener::ClaimReward(const Prize* _prize) {
    if (!_prize) return false;
    if (const auto* car = dynamic_cast<const CarPrize*>(_prize)) {
        if (!_spawner) {
            Log::Error("car prize '" + car->AssetKey() + "': the claim panel has no car spawner");
            return false;
        }
        // The marker is written before the car is spawned, so it is already stored when SpawnCar
        // runs. Without a preferences service the car is spawned but no marker is written.
        if (auto* prefs = _spawner->world().services().prefs)
            WriteMarker(*prefs, ComposeKey(StringConstants::CarWonKey, car->_carIndex), true);
        _spawner->SpawnCar(car->_carIndex);
        return true;
    }
    if (const auto* money = dynamic_cast<const MoneyPrize*>(_prize)) {
        if (!_wallet) {
            Log::Error("money prize '" + money->AssetKey() + "': the claim panel has no wallet");
            return false;
        }
        _wallet->AddMoney(money->_amount);
        return true;
    }
    return false;
}

void ClaimReward::Awake() {
    platform::AppPlatform* app = platform::AppPlatform::Of(world());
    if (!app) return;
    // Owned by this component: the subscription ends when it is destroyed.
    app->closing.Subscribe(this, [this] {
        // The prize stays stored after the panel is left, so the active check keeps closing from
        // granting one whose panel is already hidden.
        if (gameObject().ActiveInHierarchy() && _prizeData && !_claimed) ProcessReward();
    });
}

void ClaimReward::Initizlize(std::function<void()> _exitAction, PrizePtr prizeData) {
    _prizeData = std::move(prizeData);
    // Each stop starts unclaimed; otherwise the flag of an earlier prize would block this one.
    _claimed = false;
    if (platform::Button* exit = _exitButton.Get()) {
        // One listener per stop: a panel shown again must not run the exit (a reset of the
        // whole strip) once for every earlier stop. Authored bindings stay.
        exit->RemoveAllListeners();
        // The exit action runs first and could destroy this panel, so the reference is tested
        // again before the panel is hidden.
        platform::Ref<ClaimReward> self(this);
        exit->onClick.Subscribe(this, [self, action = std::move(_exitAction)] {
            if (action) action();
            if (self) self->gameObject().SetActive(false);
        });
    }
    if (platform::Image* icon = _icon.Get())
        icon->SetSprite(_prizeData ? _prizeData->_icon : platform::SpriteRef{});
    if (platform::Text* text = _congratulationText.Get())
        text->SetText("Your prize is" + (_prizeData ? _prizeData->_label : std::string()));
}

void ClaimReward::ProcessReward() {
    if (_claimed) return;
    RewardListener listener(_money.Get(), _spawner.Get());
    // A refused grant, such as a money prize without a wallet, leaves _claimed false, so a later
    // press tries again.
    if (!listener.ClaimReward(_prizeData.get())) return;
    _claimed = true;
    if (platform::AudioSource* sound = _claimSound.Get()) sound->Play();
}

}  // namespace cardrive
