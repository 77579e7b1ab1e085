/*
 * Checks how a car's audio sources are created, muted and stopped. The sources appear as the world
 * runs a frame, which MakeCar does itself, so a stored sound switch or a subscription has to be in
 * place before that frame. Sources then gathers those of the car and its wheels for inspection.
 */
#include <gtest/gtest.h>

#include "CarFixture.h"
#include "platform/audio/AudioSource.h"
#include "shell/StringConstants.h"

namespace cardrive::platform::testing {
namespace {

class CarSoundTest : public CarFixture {
  protected:
    // Every source the car and its wheels made, the car's first.
    std::vector<AudioSource*> Sources(const VehicleController& car) {
        std::vector<AudioSource*> all;
        auto add = [&](const VehiclePart& part) {
            for (const auto& s : part.audioSources()) {
                if (s) all.push_back(s.Get());
            }
        };
        add(car);
        for (const auto& w : car.wheels()) add(*w);
        return all;
    }
};

TEST_F(CarSoundTest, TheSwitchKeyIsTheOneTheSettingsStore) {
    EXPECT_EQ(std::string(kCarSoundSwitchKey), StringConstants::CarToggle);
}

TEST_F(CarSoundTest, CarAndWheelSourcesStartMutedWhileCarSoundsAreOff) {
    prefs->SetInt(kCarSoundSwitchKey, 0);
    VehicleController* car = MakeCar();
    const auto sources = Sources(*car);
    // Asserting the count first keeps the loop below from passing on an empty list.
    ASSERT_EQ(sources.size(), 4u + 4u) << "engine, wind, brake, crash and a skid per wheel";
    for (AudioSource* s : sources) EXPECT_TRUE(s->mute()) << s->clipName();
}

TEST_F(CarSoundTest, SourcesPlayWhenTheSwitchIsOnOrNeverSet) {
    // The unset case has to run first, because the stored value stays for the second pass; 3 shows
    // that a value other than 1 also counts as on.
    for (bool stored : {false, true}) {
        if (stored) prefs->SetInt(kCarSoundSwitchKey, 3);
        VehicleController* car = MakeCar();
        for (AudioSource* s : Sources(*car)) EXPECT_FALSE(s->mute()) << s->clipName();
    }
}

TEST_F(CarSoundTest, EachNewSourceIsAnnouncedAfterItJoinedTheList) {
    GameObject* root = world.CreateGameObject("Car");
    // Built by hand because MakeCar would run the first frame before the test could subscribe.
    // Without wheels, only the car's own four sources are counted.
    auto* car = root->AddComponent<VehicleController>();
    std::vector<std::size_t> listed;
    car->onCreateaudioSource().Subscribe([&] { listed.push_back(car->audioSources().size()); });
    world.RunFrame(kStep);
    // An announcement made before its source joined the list would record 0 first.
    EXPECT_EQ(listed, (std::vector<std::size_t>{1, 2, 3, 4}));
}

TEST_F(CarSoundTest, TheEngineSoundStopsWithTheEngine) {
    VehicleController* car = MakeCar();
    world.RunFrame(kStep);
    AudioSource* engine = car->audioSources().front().Get();
    EXPECT_TRUE(engine->isPlaying());
    car->StopEngine();
    world.RunFrame(kStep);
    EXPECT_FALSE(engine->isPlaying());
}

}  // namespace
}  // namespace cardrive::platform::testing
