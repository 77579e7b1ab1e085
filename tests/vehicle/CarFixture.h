#pragma once
// A car built in code (a controller and its four wheels, no chassis body unless asked), in a
// world with sound and saved settings, so the controller's own steps can be checked with the
// wheels' reports set by hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <vector>

#include "platform/audio/AudioSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/vehicle/VehicleController.h"

namespace cardrive::platform::testing {

class CarFixture : public ::testing::Test {
  protected:
    static constexpr float kStep = 0.02f;  // one frame, one physics step

    CarFixture() {
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() / ("cardrive-car-" + std::to_string(rd()));
        PreferencesStore::Options options;
        options.directory = _dir.string();
        prefs = std::make_unique<PreferencesStore>(options);
        world.services().prefs = prefs.get();
        world.AddSystem(std::make_unique<AudioSystem>());
    }
    ~CarFixture() override {
        while (!world.Roots().empty()) world.DestroyImmediate(world.Roots().back());
        prefs->Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    VehicleController* MakeCar(int wheelCount = 4) {
        GameObject* root = world.CreateGameObject("Car");
        auto* car = root->AddComponent<VehicleController>();
        std::vector<Ref<VehicleWheel>> wheels;
        for (int i = 0; i < wheelCount; ++i) {
            GameObject* w = world.CreateGameObject("Wheel" + std::to_string(i), &root->transform());
            wheels.emplace_back(w->AddComponent<VehicleWheel>());
        }
        car->SetWheels(wheels);
        SetWheels(*car, std::vector<bool>(wheels.size(), true), 0.0f);  // standing on the ground
        world.RunFrame(kStep);                                          // Start
        return car;
    }

    static void SetWheels(VehicleController& car, std::vector<bool> grounded, float rearRightSlip) {
        for (std::size_t i = 0; i < car.wheels().size(); ++i) {
            WheelContact contact;
            contact.grounded = i < grounded.size() && grounded[i];
            contact.sidewaysSlip = i == 3 ? rearRightSlip : 0.0f;
            car.wheels()[i]->SetContact(contact);
        }
    }

    World world;
    std::unique_ptr<PreferencesStore> prefs;

  private:
    std::filesystem::path _dir;
};

}  // namespace cardrive::platform::testing
