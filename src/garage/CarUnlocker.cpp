/*
 * Reacts to each car the spawner announces by leaving it open, declaring it won, or putting the
 * lock panel in front of it. OnCar makes that choice; ShowLock fills the panel, and its price
 * button leads back to BuyShownCar. A won car and a paid one both end in Unlocked, which stores
 * the marker, flushes the preferences, closes the panel and opens the dialog. The stored marker is
 * what makes OnCar pass the car silently the next time.
 */
#include "garage/CarUnlocker.h"

#include <cmath>
#include <cstdio>

#include "garage/CarAccess.h"
#include "garage/CarOwnership.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/FlushMoments.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/PopUpController.h"

namespace cardrive {

using platform::Log;
using BuyType = CarShopData::BuyType;

void CarUnlocker::Reflect(platform::TypeBuilder<CarUnlocker>& type) {
    type.Field("_carSpawner", &CarUnlocker::_carSpawner)
        .Field("_shopUiListener", &CarUnlocker::_shopUiListener)
        .Field("_wallet", &CarUnlocker::_wallet)
        .Field("_chapterProgress", &CarUnlocker::_chapterProgress)
        .Operation("BuyShownCar", &CarUnlocker::BuyShownCar);
}

void CarUnlocker::Start() {
    // Subscribed at Start, after every listener that subscribed when it was created: the tune
    // menu sets its buttons for each car first, and the lock panel blocks them after it.
    if (CarSpawner* spawner = _carSpawner.Get()) {
        spawner->SubscribeOnGettingCar(this,
                                       [this](platform::VehicleController* car) { OnCar(car); });
    } else {
        Log::Error("CarUnlocker on '" + gameObject().name() +
                   "': no car spawner (_carSpawner); every car stays open");
    }
}

// Read from the car at each call instead of being kept, so once the shown car is gone the answer
// is null, not a stale record.
const CarShopData* CarUnlocker::ShownData() const {
    platform::VehicleController* car = _shownCar.Get();
    return car ? ShopDataOf(*car) : nullptr;
}

void CarUnlocker::OnCar(platform::VehicleController* car) {
    _shownCar = platform::Ref<platform::VehicleController>(car);
    CarShopUiListener* shop = _shopUiListener.Get();
    // The previous car's panel closes before any of the early returns below, so it cannot stay up
    // over a free or owned car.
    if (shop && shop->currentLock()) shop->DestroyUIAction();
    const CarShopData* data = car ? ShopDataOf(*car) : nullptr;
    auto* prefs = world().services().prefs;
    if (!data || !prefs) return;
    if (CarOwnership::HasBuyType(*data, BuyType::Free) ||
        CarOwnership::HasMarker(*prefs, data->index))
        return;
    // Reached only without a marker, so a target met since the last showing is celebrated once;
    // Unlocked then stores the marker.
    if (CarOwnership::IsTargetMet(*data, *prefs, _chapterProgress.Get())) {
        Unlocked(*data);
        return;
    }
    ShowLock(*data);
}

// Marking here serves the car won by a target; after a purchase it repeats the mark BuyShownCar
// has already made. The dialog comes last, when the ownership is stored and the panel is gone.
void CarUnlocker::Unlocked(const CarShopData& data) {
    auto* prefs = world().services().prefs;
    if (!prefs) return;
    CarOwnership::Mark(*prefs, data.index);
    // The car is the player's now: it must survive a kill in the next breath.
    if (auto* flush = platform::FlushMoments::Of(world())) flush->Flush();
    if (CarShopUiListener* shop = _shopUiListener.Get()) {
        if (shop->currentLock()) shop->DestroyUIAction();
        shop->DisplayUnlockPopUp(data.congratulationText);
    }
}

void CarUnlocker::ShowLock(const CarShopData& data) {
    CarShopUiListener* shop = _shopUiListener.Get();
    if (!shop) {
        Log::Error("CarUnlocker on '" + gameObject().name() +
                   "': no lock panel host (_shopUiListener); car " + std::to_string(data.index) +
                   " is shown unlocked");
        return;
    }
    shop->InitializeLock(data);
    auto* prefs = world().services().prefs;
    // One control per way of getting the car, in the order of the record's list. Free adds
    // nothing, and progress bars are left out when there are no preferences to read distances
    // from.
    for (BuyType type : data._buyType) {
        if (type == BuyType::Money) {
            // The button keeps this callback, so it holds a reference that is checked at the press
            // rather than a bare pointer to this component.
            platform::Ref<CarUnlocker> self(this);
            shop->AddBuyButton(
                [self] {
                    if (CarUnlocker* unlocker = self.Get()) unlocker->BuyShownCar();
                },
                PriceLabel(data.price));
        } else if (CarOwnership::HasProgress(type) && prefs) {
            const auto progress =
                CarOwnership::ProgressOf(data, type, *prefs, _chapterProgress.Get());
            shop->AddProgress(progress.fraction(), ProgressLabel(data, type, progress.done,
                                                                 progress.target, progress.known));
        }
    }
}

void CarUnlocker::BuyShownCar() {
    const CarShopData* data = ShownData();
    auto* prefs = world().services().prefs;
    if (!data || !prefs) return;
    if (!CarOwnership::HasBuyType(*data, BuyType::Money)) {
        Log::Warning("car " + std::to_string(data->index) + " is not for sale");
        return;
    }
    // A second press, or a target reached while the panel was open, must not charge for a car the
    // player already has.
    if (CarOwnership::IsOwned(*data, *prefs, _chapterProgress.Get())) return;  // paid already
    IWallet* wallet = _wallet.Get();
    if (!wallet) {
        Log::Error("CarUnlocker on '" + gameObject().name() + "': no wallet (_wallet); car " +
                   std::to_string(data->index) + " cannot be bought");
        return;
    }
    // Asked before anything is marked, so a refusal leaves both the car and the money as they
    // were.
    if (!wallet->CanSpendMoney(data->price)) {
        PopUpController::ShowAdsPopUp(world());
        return;
    }
    // The car first, then the money: a save caught between the two keeps the car, never
    // takes the money for nothing.
    CarOwnership::Mark(*prefs, data->index);
    wallet->SpendMoney(data->price);
    // Its flush comes after both the marker and the payment.
    Unlocked(*data);
}

std::string CarUnlocker::PriceLabel(int price) {
    return "Buy for " + std::to_string(price);
}

namespace {
// One decimal, rounded down, so a bar never reads its target before it is reached.
std::string Done(double km) {
    char text[32];
    // 9.99 km gives floor(99.9) / 10 and reads 9.9, not 10.0. The 1e-6 makes up for binary
    // rounding: ten steps of 0.1 add up to just under 1, which would otherwise read 0.9.
    std::snprintf(text, sizeof text, "%.1f", std::floor(km * 10.0 + 1e-6) / 10.0);
    return text;
}
// As few digits as it needs: 10, 2.5.
std::string Target(double km) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", km);
    return text;
}
}  // namespace

std::string CarUnlocker::ProgressLabel(const CarShopData& data, BuyType type, double done,
                                       double target, bool known) {
    switch (type) {
        case BuyType::Drive:
            return "Drive " + Done(done) + " / " + Target(target) + " km";
        case BuyType::Drift:
            return "Drift " + Done(done) + " / " + Target(target) + " km";
        case BuyType::Jump:
            return "Jump " + Done(done) + " / " + Target(target) + " km";
        case BuyType::Chapter: {
            // Chapters count from 0 in the store and from 1 on screen.
            std::string text = "Finish chapter " + std::to_string(data._chapterNumber + 1);
            // The count is added only when the career's figures are known: chapter 0 with 2 of 5
            // missions reads "Finish chapter 1 (2 / 5)", and without them just "Finish chapter 1".
            if (known)
                text += " (" + std::to_string(static_cast<int>(done)) + " / " +
                        std::to_string(static_cast<int>(target)) + ")";
            return text;
        }
        case BuyType::Free:
        case BuyType::Money:
            break;
    }
    // Free and Money have no progress to describe, so their label is empty.
    return {};
}

}  // namespace cardrive
