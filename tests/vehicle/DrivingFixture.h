#pragma once
// The game on its shipped content, started in the proving ground with the first car, driven
// headless at 60 frames per second with the player's controls held by the test.
#include <string>

#include "garage/CarSpawner.h"
#include "platform/input/PlayerInput.h"
#include "platform/vehicle/VehicleController.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {

class DrivingFixture : public EngineFixture {
  protected:
    DrivingFixture() : EngineFixture("cardrive-driving-") {}

    // Boots on the shipped assets (read only) with car `carIndex` in the proving ground.
    void Drive(int carIndex = 0) {
        GameEngine::Options options = EngineOptions();
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        StartEngine(options, "");
        prefs->SetInt("CurrentCarIndex", carIndex);
        ASSERT_TRUE(scenes->LoadSceneNow("ProvingGround"));
        ASSERT_TRUE(RunUntil([&] { return Car() != nullptr; })) << "no car came";
        input = platform::PlayerInput::Of(*world);
        ASSERT_TRUE(input);
        Seconds(0.5f);  // settles on its springs
    }

    platform::VehicleController* Car() const {
        auto* spawner = world->FindObjectOfType<CarSpawner>();
        return spawner ? spawner->currentCar() : nullptr;
    }

    void Hold(float throttle, float steer = 0.0f, float brake = 0.0f, float handbrake = 0.0f) {
        input->Hold({throttle, brake, steer, handbrake});
    }
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // Places the car at a named marker of the scene, facing its forward, at a speed.
    void TeleportTo(const std::string& marker, float kmh) {
        platform::GameObject* target = Find(marker);
        ASSERT_TRUE(target) << marker;
        Car()->Teleport(target->transform().Position(), target->transform().Rotation(), kmh);
    }

    platform::PlayerInput* input = nullptr;
};

}  // namespace cardrive::testing
