#pragma once

#include <optional>

#include "platform/core/FrameSystem.h"

namespace cardrive::platform {

class World;

// What the player asks of the car: pedals and handbrake 0..1, steer -1 (left) .. 1 (right).
struct VehicleInputs {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    friend bool operator==(const VehicleInputs&, const VehicleInputs&) = default;
};

// The player's car controls and camera look axis, filled in the Input phase from every device
// the window has (keyboard, gamepad, on-screen controls): each device reports its own values
// and the strongest wins. Automation may hold values of its own over them until it releases.
class PlayerInput : public FrameSystem {
  public:
    // The world's input, or null when the world has none.
    static PlayerInput* Of(World& world);

    // What the car should do now: automation's values while it holds them, else the devices',
    // unless something covers the controls (then rest: the player cannot drive under a panel).
    const VehicleInputs& car() const {
        if (_held) return *_held;
        return _covers > 0 ? kRest : _devices;
    }
    // -1 .. 1: looking left or right; 1 (or -1) all the way round, looking back.
    float cameraLook() const { return _held ? 0.0f : _look; }

    // A device's values for this frame, reported in the Input phase by systems added after this
    // one; the car reads them in the next frame's physics steps.
    void Report(const VehicleInputs& inputs, float cameraLook = 0.0f);
    // Holds these values over the devices until Release.
    void Hold(const VehicleInputs& inputs) { _held = inputs; }
    void Release() { _held.reset(); }
    bool IsHeld() const { return _held.has_value(); }

    // Cars count themselves in while they drive by these controls (enabled, controllable, not
    // held still on show nor driven from outside) and out the moment that ends; the on-screen
    // pedals show only while one does.
    void AddListeningCar() { ++_listeningCars; }
    void RemoveListeningCar() {
        if (_listeningCars > 0) --_listeningCars;
    }
    bool IsCarListening() const { return _listeningCars > 0; }

    // A screen over the car's controls (BlocksDriving) comes and goes; counted, as a result
    // panel and the loading overlay may be up together.
    void CoverControls() { ++_covers; }
    void UncoverControls() {
        if (_covers > 0) --_covers;
    }
    bool ControlsCovered() const { return _covers > 0; }
    // Whether the player can drive now, the question the on-screen pedals ask: a car drives by
    // these controls, nothing covers them, and the game is not paused.
    bool CanPlayerDrive(const World& world) const;

    // Devices report afresh every frame: the Input phase starts from rest.
    void Input(World&) override;

  private:
    int _listeningCars = 0;
    int _covers = 0;
    static constexpr VehicleInputs kRest{};
    VehicleInputs _devices;
    float _look = 0.0f;
    std::optional<VehicleInputs> _held;
};

}  // namespace cardrive::platform
