// The car sound switch on the car's and its wheels' own audio sources.
#include <string>
#include <vector>

#include "garage/CarAccess.h"
#include "garage/CarSpawner.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleWheel.h"
#include "settings/SettingsFixture.h"

namespace cardrive::testing {
namespace {

class CarSoundSwitchTest : public SettingsFixture {
  protected:
    // The car's sources, then each wheel's, in wheel order.
    std::vector<platform::AudioSource*> CarSources() const {
        std::vector<platform::AudioSource*> out;
        auto add = [&](const platform::VehiclePart& part) {
            for (const auto& s : part.audioSources())
                if (s) out.push_back(s.Get());
        };
        add(*Car());
        for (const auto& wheel : Car()->wheels())
            if (wheel) add(*wheel);
        return out;
    }
    int Muted() const {
        int n = 0;
        for (platform::AudioSource* s : CarSources()) n += s->mute() ? 1 : 0;
        return n;
    }
    // Until the car has made its sounds (they come at its first frame).
    bool WaitForCarSounds() {
        return RunUntil([&] { return Car() && CarSources().size() >= 5; });
    }
};

TEST_F(CarSoundSwitchTest, TheSwitchMutesEveryCarAndWheelSourceAndNotTheEffects) {
    BootToGarage();
    ASSERT_TRUE(WaitForCarSounds());
    const int count = static_cast<int>(CarSources().size());
    EXPECT_EQ(Muted(), 0);
    for (platform::AudioSource* s : CarSources()) EXPECT_EQ(s->group(), platform::AudioGroup::Car);
    ASSERT_TRUE(OpenScreen());
    ASSERT_TRUE(Press("SettingsScreen/Panel/CarToggle"));
    EXPECT_EQ(Muted(), count);
    EXPECT_EQ(prefs->GetInt(StringConstants::CarToggle, -1), 0);
    // The effects switch leaves the car alone, and the car switch the effects.
    EXPECT_GT(Gain("Sounds/Click"), 0.0f);
    ASSERT_TRUE(Press("SettingsScreen/Panel/CarToggle"));
    ASSERT_TRUE(Press("SettingsScreen/Panel/FxToggle"));
    EXPECT_EQ(Muted(), 0);
    EXPECT_GT(platform::AudioSystem::Of(*world).GainOf(*CarSources().front()), 0.0f);
}

// Every scene that offers the settings screen reaches the car already driving there: the city's
// screen once only muted cars made after the switch, so the player's own car kept its engine on.
class CarSoundSwitchInScene : public CarSoundSwitchTest,
                              public ::testing::WithParamInterface<std::string> {};

TEST_P(CarSoundSwitchInScene, TheSwitchMutesTheCarAlreadyThere) {
    BootToGarage();
    if (GetParam() != "Garage") {
        ASSERT_TRUE(scenes->LoadSceneNow(GetParam()));
        ASSERT_TRUE(WaitForCar());
    }
    ASSERT_TRUE(WaitForCarSounds());
    ASSERT_EQ(Muted(), 0);
    ASSERT_TRUE(OpenScreen());
    ASSERT_TRUE(Press("SettingsScreen/Panel/CarToggle"));
    EXPECT_EQ(Muted(), static_cast<int>(CarSources().size()));
    ASSERT_TRUE(Press("SettingsScreen/Panel/CarToggle"));
    EXPECT_EQ(Muted(), 0);
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, CarSoundSwitchInScene, ::testing::Values("Garage", "City"),
                         [](const auto& info) { return info.param; });

TEST_F(CarSoundSwitchTest, EachNewSourceReappliesTheSwitchToTheWholeCar) {
    BootToGarage();
    ASSERT_TRUE(WaitForCarSounds());
    Controller()->ToggleCar(false);
    CarSources().front()->SetMute(false);
    CarSources().back()->SetMute(false);
    Car()->onCreateaudioSource().Invoke();  // as the car does after making a source
    EXPECT_EQ(Muted(), static_cast<int>(CarSources().size()));
}

TEST_F(CarSoundSwitchTest, ACarMadeWhileCarSoundsAreOffIsSilentFromItsFirstSound) {
    Boot();
    prefs->SetInt(StringConstants::CarToggle, 0);
    EnterGarage();
    ASSERT_TRUE(WaitForCarSounds());
    EXPECT_EQ(Muted(), static_cast<int>(CarSources().size()));
    // The next car too.
    Spawner()->SpawnCar(1);
    ASSERT_TRUE(RunUntil([&] {
        return Car() && ShopDataOf(*Car()) && ShopDataOf(*Car())->index == 1 &&
               CarSources().size() >= 5 && !OverlayShown();
    }));
    EXPECT_EQ(Muted(), static_cast<int>(CarSources().size()));
}

}  // namespace
}  // namespace cardrive::testing
