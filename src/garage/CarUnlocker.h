#pragma once

#include <string>

#include "garage/CarShopUiListener.h"
#include "garage/CarSpawner.h"
#include "garage/IChapterProgress.h"
#include "platform/data/TypeRegistry.h"
#include "shell/IWallet.h"

namespace cardrive {

// Decides, for each car the garage shows, whether the player owns it. A car not owned is shown
// behind the lock panel with one control per way of getting it: a price button that pays, and
// a progress bar for each distance or chapter target. A target found reached is the car won:
// its marker is stored and the unlock dialog congratulates.
class CarUnlocker : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CarUnlocker>& type);

    void Start() override;

    // Pays the shown car's price; not enough money raises the can't-pay dialog.
    void BuyShownCar();

    // The lock panel's texts, so a test or a screen can show the same.
    static std::string PriceLabel(int price);
    static std::string ProgressLabel(const CarShopData& data, CarShopData::BuyType type,
                                     double done, double target, bool known);

  private:
    void OnCar(platform::VehicleController* car);
    void ShowLock(const CarShopData& data);
    void Unlocked(const CarShopData& data);
    const CarShopData* ShownData() const;

    platform::Ref<CarSpawner> _carSpawner;
    platform::Ref<CarShopUiListener> _shopUiListener;
    platform::Ref<IWallet> _wallet;
    // Optional: without it a chapter earns its car only through the car's marker.
    platform::Ref<IChapterProgress> _chapterProgress;
    platform::Ref<platform::VehicleController> _shownCar;
};

}  // namespace cardrive
