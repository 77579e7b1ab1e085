// Owning cars: each way of getting one, the lock panel of the garage for a car not owned, its
// price button and progress bars, and the scenes where a car not owned is never driven.
#include <string>
#include <vector>

#include "career/RewardHandler.h"
#include "garage/CarAccess.h"
#include "garage/CarOwnership.h"
#include "garage/CarShopUiListener.h"
#include "garage/CarUnlocker.h"
#include "garage/GarageFixture.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/MoneyService.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

using BuyType = CarShopData::BuyType;

constexpr const char* kPrevious = "Canvas/CarSelect/PreviousButton";
constexpr const char* kNext = "Canvas/CarSelect/NextButton";

// A career of chapters with a fixed number of missions passed in each.
struct FakeChapters : IChapterProgress {
    std::vector<int> count, passed;
    int MissionsCount(int c) const override {
        return c >= 0 && c < static_cast<int>(count.size()) ? count[c] : 0;
    }
    int MissionsPassed(int c) const override {
        return c >= 0 && c < static_cast<int>(passed.size()) ? passed[c] : 0;
    }
};

class CarOwnershipTest : public GarageFixture {
  protected:
    CarShopUiListener* Host() const { return world->FindObjectOfType<CarShopUiListener>(true); }
    CarUnlocker* Unlocker() const { return world->FindObjectOfType<CarUnlocker>(true); }
    MoneyService* Wallet() const { return world->FindObjectOfType<MoneyService>(true); }
    platform::GameObject* Panel() const {
        CarShopUiListener* host = Host();
        return host && host->currentLock() ? &host->currentLock()->gameObject() : nullptr;
    }
    bool Interactable(const char* path) const { return ButtonAt(path)->interactable(); }
    int ShownIndex() const { return Car() && ShopDataOf(*Car()) ? ShopDataOf(*Car())->index : -1; }
    // Opens the garage on car `index` with the store as the test left it.
    void GarageOn(int index) {
        prefs->SetInt(StringConstants::CurrentCarIndexKey, index);
        EnterGarage();
        ASSERT_EQ(ShownIndex(), index);
    }
    std::vector<std::string> PanelTexts(const char* row) const {
        std::vector<std::string> out;
        platform::GameObject* rows = Panel() ? Panel()->FindChild(row) : nullptr;
        if (!rows) return out;
        for (int i = 0; i < rows->transform().ChildCount(); ++i) {
            auto* text =
                rows->transform().Child(i)->Owner().GetComponentInChildren<platform::Text>(true);
            out.push_back(text ? text->text() : "");
        }
        return out;
    }
    float FillOfRow(int i) const {
        platform::GameObject* rows = Panel()->FindChild("Panel/Progress");
        return rows->transform()
            .Child(i)
            ->Owner()
            .FindChild("Fill")
            ->GetComponent<platform::Image>()
            ->fillAmount();
    }
    std::string UnlockText() const {
        platform::GameObject* popup = Find("UnlockPopUP/Panel/Message");
        return popup ? popup->GetComponent<platform::Text>()->text() : "";
    }
};

// Each buy type at its boundary: a target exactly reached owns the car, a hair below does not.
TEST_F(CarOwnershipTest, EachBuyTypeOwnsTheCarFromItsBoundaryOn) {
    Boot();
    FakeChapters chapters;
    chapters.count = {10, 10};
    chapters.passed = {10, 9};
    struct Case {
        const char* what;
        std::vector<BuyType> buy;
        const char* key;  // a distance total to store, or null
        float stored;
        int chapter;
        bool owned;
    };
    const std::vector<Case> cases = {
        {"free", {BuyType::Free}, nullptr, 0, 0, true},
        {"money alone is paid, never reached", {BuyType::Money}, nullptr, 0, 0, false},
        {"drift below", {BuyType::Drift}, "FriftCount", 2.999f, 0, false},
        {"drift exactly", {BuyType::Drift}, "FriftCount", 3.0f, 0, true},
        {"drive exactly", {BuyType::Drive}, "DriveCount", 3.0f, 0, true},
        {"jump below", {BuyType::Jump}, "JumpCount", 2.99f, 0, false},
        {"jump exactly", {BuyType::Jump}, "JumpCount", 3.0f, 0, true},
        {"the drift total does not count for driving", {BuyType::Drive}, "FriftCount", 9, 0, false},
        {"chapter every mission passed", {BuyType::Chapter}, nullptr, 0, 0, true},
        {"chapter one mission short", {BuyType::Chapter}, nullptr, 0, 1, false},
        {"a chapter the career does not have", {BuyType::Chapter}, nullptr, 0, 7, false},
        {"either of two", {BuyType::Money, BuyType::Drift}, "FriftCount", 3.0f, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* key : {"FriftCount", "DriveCount", "JumpCount"}) prefs->SetFloat(key, 0);
        if (c.key) prefs->SetFloat(c.key, c.stored);
        CarShopData data;
        data.index = 5;
        data._buyType = c.buy;
        data._targetDriftDistance = data._targetDriveDistance = data._targetJumpDistance = 3.0f;
        data._chapterNumber = c.chapter;
        EXPECT_EQ(CarOwnership::IsOwned(data, *prefs, &chapters), c.owned);
    }
}

// Rewards, prizes and purchases all write the one marker; only 3 means owned.
TEST_F(CarOwnershipTest, TheCarMarkerOwnsAnyCarAndOnlyThreeCounts) {
    Boot();
    CarShopData data;
    data.index = 2;
    data._buyType = {BuyType::Chapter};
    EXPECT_FALSE(CarOwnership::IsOwned(data, *prefs, nullptr));
    prefs->SetInt("Car2", 2);
    EXPECT_FALSE(CarOwnership::IsOwned(data, *prefs, nullptr));
    prefs->SetInt("Car2", 3);
    EXPECT_TRUE(CarOwnership::IsOwned(data, *prefs, nullptr));
}

TEST_F(CarOwnershipTest, TheLabelsOfTheLockPanel) {
    CarShopData data;
    data._chapterNumber = 1;
    EXPECT_EQ(CarUnlocker::PriceLabel(10000), "Buy for 10000");
    EXPECT_EQ(CarUnlocker::ProgressLabel(data, BuyType::Drift, 3.26, 10, true),
              "Drift 3.2 / 10 km");
    // Rounded down: the bar never reads its target before it is reached.
    EXPECT_EQ(CarUnlocker::ProgressLabel(data, BuyType::Drive, 2.99, 3, true), "Drive 2.9 / 3 km");
    EXPECT_EQ(CarUnlocker::ProgressLabel(data, BuyType::Jump, 0, 0.5, true), "Jump 0.0 / 0.5 km");
    EXPECT_EQ(CarUnlocker::ProgressLabel(data, BuyType::Chapter, 4, 10, true),
              "Finish chapter 2 (4 / 10)");
    EXPECT_EQ(CarUnlocker::ProgressLabel(data, BuyType::Chapter, 0, 0, false), "Finish chapter 2");
}

// The shipped garage: the saloon is for sale, the panel blocks city, career and tuning but not
// the steps, and stepping away removes it.
TEST_F(CarOwnershipTest, ACarNotOwnedIsShownBehindTheLockPanelUntilTheNextStep) {
    Boot();
    GarageOn(0);
    EXPECT_FALSE(Panel());
    ASSERT_TRUE(Press(kNext));
    ASSERT_TRUE(WaitForCar());
    ASSERT_EQ(ShownIndex(), 1);
    ASSERT_TRUE(Panel());
    EXPECT_EQ(Panel()->FindChild("Panel/Description")->GetComponent<platform::Text>()->text(),
              ShopDataOf(*Car())->ShopDescription);
    EXPECT_EQ(PanelTexts("Panel/Buttons"), std::vector<std::string>{"Buy for 10000"});
    for (const char* path : {"Canvas/CityButton", "Canvas/CareerButton",
                             "Canvas/TuneMenu/PaintButton", "Canvas/TuneMenu/RimsButton"}) {
        EXPECT_FALSE(Interactable(path)) << path;
        EXPECT_FALSE(Press(path)) << path;  // no tune shop opens for a car not owned
    }
    EXPECT_EQ(CountRoots("ItemShop") + CountRoots("ColorShop"), 0);
    EXPECT_TRUE(Interactable(kPrevious) && Interactable(kNext));

    ASSERT_TRUE(Press(kPrevious));
    Frames(1);
    EXPECT_EQ(CountRoots("LockPanel"), 0);
    ASSERT_TRUE(WaitForCar());
    EXPECT_FALSE(Panel());
    for (const char* path : {"Canvas/CityButton", "Canvas/CareerButton",
                             "Canvas/TuneMenu/PaintButton", "Canvas/TuneMenu/RimsButton"})
        EXPECT_TRUE(Interactable(path)) << path;
}

// The price exactly held buys the car (the wallet lets a player spend all of it); one short
// raises the can't-pay dialog and changes nothing.
TEST_F(CarOwnershipTest, ThePriceButtonPaysOnlyWhatTheWalletHolds) {
    for (const int balance : {9999, 10000}) {
        SCOPED_TRACE(balance);
        Boot();
        prefs->SetInt("Money", balance);
        GarageOn(1);
        ASSERT_TRUE(Panel());
        auto* button = Panel()
                           ->FindChild("Panel/Buttons")
                           ->transform()
                           .Child(0)
                           ->Owner()
                           .GetComponent<platform::Button>();
        ASSERT_TRUE(button && button->Press());
        Frames(1);
        if (balance < 10000) {
            EXPECT_EQ(CountRoots("AdsPopUp"), 1);
            EXPECT_EQ(prefs->GetInt("Money", -1), balance);
            EXPECT_FALSE(prefs->HasKey("Car1"));
            EXPECT_TRUE(Panel());
        } else {
            EXPECT_EQ(CountRoots("AdsPopUp"), 0);
            EXPECT_EQ(prefs->GetInt("Money", -1), 0);
            EXPECT_EQ(Find("Canvas/Money")->GetComponent<platform::Text>()->text(), "0");
            EXPECT_EQ(prefs->GetInt("Car1", -1), 3);
            EXPECT_FALSE(Panel());
            EXPECT_EQ(UnlockText(), ShopDataOf(*Car())->congratulationText);
            EXPECT_TRUE(Interactable("Canvas/CityButton"));
            // A second press of a stale button pays nothing more.
            Unlocker()->BuyShownCar();
            EXPECT_EQ(prefs->GetInt("Money", -1), 0);
        }
        ShutDown();
    }
}

// The drift car: a bar for the way there; reached, the car is the player's the first time the
// garage shows it, with the congratulation, and only that once.
TEST_F(CarOwnershipTest, AReachedTargetOwnsTheCarTheFirstTimeItIsShown) {
    Boot();
    prefs->SetFloat(StringConstants::DriftCounter, 1.5f);
    GarageOn(2);
    ASSERT_TRUE(Panel());
    EXPECT_EQ(PanelTexts("Panel/Progress"), std::vector<std::string>{"Drift 1.5 / 3 km"});
    EXPECT_NEAR(FillOfRow(0), 0.5f, 1e-5f);
    EXPECT_TRUE(PanelTexts("Panel/Buttons").empty());
    ShutDown();

    Boot();
    prefs->SetFloat(StringConstants::DriftCounter, 3.0f);
    GarageOn(2);
    EXPECT_FALSE(Panel());
    EXPECT_EQ(prefs->GetInt("Car2", -1), 3);
    EXPECT_EQ(CountRoots("UnlockPopUP"), 1);
    EXPECT_EQ(UnlockText(), ShopDataOf(*Car())->congratulationText);
    ShutDown();

    Boot();
    GarageOn(2);
    EXPECT_FALSE(Panel());
    EXPECT_EQ(CountRoots("UnlockPopUP"), 0);
}

// The racer comes with chapter 2 (chapter 1 in the store): every mission passed, whatever the
// stars; the bar counts the missions on the way.
TEST_F(CarOwnershipTest, TheChapterCarIsOwnedOnceEveryMissionOfItsChapterIsPassed) {
    Boot();
    for (int m = 0; m < 9; ++m) prefs->SetInt("CarierMissionResult1" + std::to_string(m), 1);
    GarageOn(3);
    ASSERT_TRUE(Panel());
    EXPECT_EQ(PanelTexts("Panel/Progress"), std::vector<std::string>{"Finish chapter 2 (9 / 10)"});
    EXPECT_NEAR(FillOfRow(0), 0.9f, 1e-5f);
    ShutDown();

    Boot();
    prefs->SetInt("CarierMissionResult19", 1);
    GarageOn(3);
    EXPECT_FALSE(Panel());
    EXPECT_EQ(prefs->GetInt("Car3", -1), 3);
    EXPECT_EQ(UnlockText(), ShopDataOf(*Car())->congratulationText);
}

// Markers written by a mission's reward own the car like a purchase.
TEST_F(CarOwnershipTest, ACarWonAsAMissionRewardNeedsNoPanel) {
    Boot();
    EnterGarage();
    RewardContainer reward;
    reward._rewards.push_back({RewardContainer::RewardType::Car, 2});
    world->FindObjectOfType<RewardHandler>(true)->HandleReward(reward);
    ASSERT_TRUE(Press(kNext));
    ASSERT_TRUE(WaitForCar());
    ASSERT_TRUE(Press(kNext));
    ASSERT_TRUE(WaitForCar());
    ASSERT_EQ(ShownIndex(), 2);
    EXPECT_FALSE(Panel());
    EXPECT_TRUE(Interactable("Canvas/CityButton"));
}

// A car spawned by someone else (a prize) while a panel is shown replaces the panel.
TEST_F(CarOwnershipTest, AWonCarSpawnedOverThePanelTakesThePanelAway) {
    Boot();
    GarageOn(1);
    ASSERT_TRUE(Panel());
    prefs->SetInt("Car3", 3);  // as a car prize marks it
    Spawner()->SpawnCar(3);
    ASSERT_TRUE(RunUntil([&] { return ShownIndex() == 3 && !OverlayShown(); }));
    EXPECT_FALSE(Panel());
    EXPECT_EQ(CountRoots("LockPanel"), 0);
    EXPECT_TRUE(Interactable("Canvas/CityButton"));
}

// Where cars are driven, a car not owned never comes: car 0 does, and is stored.
TEST_F(CarOwnershipTest, ASceneForDrivingSpawnsCarZeroInPlaceOfACarNotOwned) {
    AddScene("Drive", R"(
        { "name": "SpawnPoint", "id": "sp", "components": [ { "type": "SpawnPoint" } ] },
        { "name": "CarSpawner", "components": [ { "type": "CarSpawner",
          "_spawnPosition": "#sp:SpawnPoint", "_vehicleCount": 4, "IsOwnedCarOnly": true } ] })");
    struct Case {
        int stored;
        bool marked;
        int driven;
    };
    for (const Case& c : {Case{1, false, 0}, Case{3, false, 0}, Case{3, true, 3}}) {
        SCOPED_TRACE(c.stored);
        Boot();
        prefs->SetInt(StringConstants::CurrentCarIndexKey, c.stored);
        if (c.marked) prefs->SetInt("Car" + std::to_string(c.stored), 3);
        std::vector<int> announced;
        ASSERT_TRUE(scenes->LoadSceneNow("Drive"));
        Frames(1);
        Spawner()->SubscribeOnGettingCar(nullptr, [&](platform::VehicleController* car) {
            announced.push_back(ShopDataOf(*car)->index);
        });
        ASSERT_TRUE(RunUntil([&] { return Car() != nullptr; }));
        Frames(10);
        EXPECT_EQ(announced, std::vector<int>{c.driven});
        EXPECT_EQ(ShownIndex(), c.driven);
        EXPECT_EQ(prefs->GetInt(StringConstants::CurrentCarIndexKey, -1), c.driven);
        EXPECT_EQ(CountRoots("Car_" + std::to_string(c.stored)), c.driven == c.stored ? 1 : 0);
        ShutDown();
    }
}

}  // namespace
}  // namespace cardrive::testing
