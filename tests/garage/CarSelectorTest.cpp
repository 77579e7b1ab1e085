// Stepping through the catalogue in the shipped garage, and the lock panel host.
#include "garage/CarSelector.h"
#include "garage/CarShopUiListener.h"
#include "garage/GarageFixture.h"
#include "platform/ui/Text.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

constexpr const char* kPrevious = "Canvas/CarSelect/PreviousButton";
constexpr const char* kNext = "Canvas/CarSelect/NextButton";

class CarSelectorTest : public GarageFixture {
  protected:
    CarSelector* Selector() const { return world->FindObjectOfType<CarSelector>(true); }
    bool Shown(const char* path) const { return Find(path)->activeSelf(); }
    bool Interactable(const char* path) const { return ButtonAt(path)->interactable(); }
    std::string CarName() const { return Car() ? Car()->gameObject().name() : std::string("none"); }
};

TEST_F(CarSelectorTest,
       FirstStartShowsCarZeroWithThePreviousButtonHiddenAndStepsOnlyOnceTheCarIsThere) {
    Boot();
    ASSERT_TRUE(scenes->LoadSceneNow("Start"));
    ASSERT_TRUE(RunUntil([&] { return scenes->ActiveSceneName() == "Garage"; }));
    Frames(1);
    // Loading: neither step button reacts.
    EXPECT_FALSE(Car());
    EXPECT_FALSE(Shown(kPrevious));
    EXPECT_TRUE(Shown(kNext));
    EXPECT_FALSE(Interactable(kNext));
    EXPECT_FALSE(Press(kNext));
    ASSERT_TRUE(WaitForCar());
    EXPECT_EQ(CarName(), "Car_0");
    EXPECT_TRUE(Interactable(kNext));

    EXPECT_TRUE(Press(kNext));
    EXPECT_EQ(prefs->GetInt(StringConstants::CurrentCarIndexKey, -1), 1);
    EXPECT_TRUE(Shown(kPrevious));
    EXPECT_FALSE(Interactable(kPrevious));
    EXPECT_FALSE(Interactable(kNext));
    EXPECT_FALSE(Press(kNext));  // a second step cannot start a second load
    ASSERT_TRUE(WaitForCar());
    EXPECT_EQ(CarName(), "Car_1");
    EXPECT_EQ(Selector()->currentIndex(), 1);
    EXPECT_TRUE(Interactable(kPrevious) && Interactable(kNext));
}

// At either end of the catalogue the outward step changes nothing, not even the buttons.
TEST_F(CarSelectorTest, StepsPastEitherEndChangeNothing) {
    struct Case {
        int stored;
        bool previous;  // which step is pressed
        bool previousShown, nextShown;
    };
    for (const Case& c : {Case{0, true, false, true}, Case{3, false, true, false}}) {
        SCOPED_TRACE(c.stored);
        Boot();
        prefs->SetInt(StringConstants::CurrentCarIndexKey, c.stored);
        EnterGarage();
        EXPECT_EQ(Shown(kPrevious), c.previousShown);
        EXPECT_EQ(Shown(kNext), c.nextShown);
        platform::VehicleController* before = Car();
        if (c.previous) {
            Selector()->PreviousCar();
        } else {
            Selector()->NextCar();
        }
        EXPECT_EQ(Car(), before);
        EXPECT_FALSE(OverlayShown());
        EXPECT_EQ(Selector()->currentIndex(), c.stored);
        EXPECT_EQ(Shown(kPrevious), c.previousShown);
        EXPECT_EQ(Shown(kNext), c.nextShown);
        EXPECT_TRUE(Interactable(kPrevious) && Interactable(kNext));
        ShutDown();
    }
}

TEST_F(CarSelectorTest, ASpawnRequestedElsewhereReenablesTheButtonsButKeepsTheSelectorsIndex) {
    BootToGarage();
    Selector()->DisableSelectButtons();
    Spawner()->SpawnCar(2);  // a car prize, say
    ASSERT_TRUE(WaitForCar());
    EXPECT_TRUE(Interactable(kNext));
    EXPECT_EQ(Selector()->currentIndex(), 0);
    EXPECT_TRUE(Press(kNext));
    ASSERT_TRUE(WaitForCar());
    EXPECT_EQ(CarName(), "Car_1");
}

// A step to a car whose template is missing: the selector follows the car actually shown, and
// is never left with both buttons off.
TEST_F(CarSelectorTest, AStepToACarThatFailsMovesOnFromTheCarShownInstead) {
    struct Case {
        const char* missing;
        bool previous;         // the step that reaches the missing car
        const char* shown;     // the car in the scene afterwards ("none": no car)
        const char* nextStep;  // the car the following next step brings
    };
    for (const Case& c :
         {Case{"Car_2", false, "Car_0", "Car_1"}, Case{"Car_0", true, "none", "Car_1"}}) {
        SCOPED_TRACE(c.missing);
        SetCatalogEntry(c.missing, "templates/cars/missing.json");
        Boot();
        prefs->SetInt(StringConstants::CurrentCarIndexKey, 1);
        EnterGarage();
        ASSERT_EQ(CarName(), "Car_1");
        ASSERT_TRUE(Press(c.previous ? kPrevious : kNext));
        ASSERT_TRUE(RunUntil([&] { return !OverlayShown() && Interactable(kNext); }));
        Frames(30);
        EXPECT_EQ(CarName(), c.shown);
        EXPECT_EQ(prefs->GetInt(StringConstants::CurrentCarIndexKey, -1), 0);
        EXPECT_EQ(Selector()->currentIndex(), 0);
        EXPECT_FALSE(Shown(kPrevious));
        EXPECT_TRUE(Shown(kNext));
        ASSERT_TRUE(Press(kNext));
        ASSERT_TRUE(WaitForCar());
        EXPECT_EQ(CarName(), c.nextStep);
        EXPECT_EQ(Selector()->currentIndex(), 1);
        ShutDown();
        SetCatalogEntry(c.missing, std::string("templates/cars/car_") + (c.missing + 4) + ".json");
    }
}

TEST_F(CarSelectorTest, TheLockPanelBlocksTheGarageButtonsUntilAStepRemovesIt) {
    BootToGarage();
    auto* host = world->FindObjectOfType<CarShopUiListener>(true);
    ASSERT_TRUE(host);
    CarShopData record;
    record.ShopDescription = "Drive 10 km to earn the pickup.";
    host->InitializeLock(record);
    ASSERT_TRUE(host->currentLock());
    int bought = 0;
    host->AddBuyButton([&] { ++bought; }, "Buy for 15000");
    host->AddBuyButton("Drive 10 km");
    platform::GameObject* panel = &host->currentLock()->gameObject();
    EXPECT_EQ(panel->FindChild("Panel/Description")->GetComponent<platform::Text>()->text(),
              record.ShopDescription);
    platform::GameObject* buttons = panel->FindChild("Panel/Buttons");
    ASSERT_EQ(buttons->transform().ChildCount(), 2);
    auto* first = buttons->transform().Child(0)->Owner().GetComponent<platform::Button>();
    auto* second = buttons->transform().Child(1)->Owner().GetComponent<platform::Button>();
    EXPECT_EQ(first->gameObject().GetComponentInChildren<platform::Text>()->text(),
              "Buy for 15000");
    EXPECT_TRUE(first->Press());
    EXPECT_TRUE(second->Press());  // a button without an action does nothing
    EXPECT_EQ(bought, 1);
    for (const char* path : {"Canvas/TuneMenu/PaintButton", "Canvas/CityButton"}) {
        EXPECT_FALSE(Interactable(path)) << path;
    }
    // Stepping to another car is the way out of the panel.
    EXPECT_TRUE(Interactable(kNext));

    // The selector removes the panel at each step; the buttons come back.
    Selector()->NextCar();
    Frames(1);
    EXPECT_EQ(CountRoots("LockPanel"), 0);
    EXPECT_FALSE(host->currentLock());
    EXPECT_TRUE(Interactable("Canvas/TuneMenu/PaintButton"));
    ASSERT_TRUE(WaitForCar());
    EXPECT_TRUE(Interactable(kNext));
}

}  // namespace
}  // namespace cardrive::testing
