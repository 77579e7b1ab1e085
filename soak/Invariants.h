#pragma once
// What must hold in every frame of a long game, checked from inside the frame: money never
// negative and never wrapped, stored totals and best stars never lower, won cars never lost, no
// error logged, live objects and asset handles bounded, and a driven car where a car can be.
#include <atomic>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/FrameSystem.h"

namespace cardrive::platform {
class AssetSystem;
class LogCapture;
class PreferencesStore;
class VehicleController;
}  // namespace cardrive::platform

namespace cardrive::soak {

struct Bounds {
    std::size_t objects = 20000;
    std::size_t assetHandles = 1000;
    // A larger jump in one frame can only be a wrap: no reward or price is near it.
    long long moneyStep = 1'000'000;
    // A car past this has been flung by the physics, not driven.
    float kmh = 800.0f;
    // Below this a car is lost: the driving scenes' safety net catches falls well above it.
    float lowest = -100.0f;
};

struct Peaks {
    std::size_t objects = 0;
    std::size_t assetHandles = 0;
    int money = 0;
    float kmh = 0.0f;
};

class InvariantWatch : public platform::FrameSystem {
  public:
    InvariantWatch(platform::PreferencesStore& prefs, platform::AssetSystem& assets, Bounds bounds);
    ~InvariantWatch() override;
    void EndFrame(platform::World& world) override;

    // A promise broken where the frame cannot see it (a mission's outcome against its reward).
    void Fail(std::string what) { Break(std::move(what)); }
    // The first broken promise, with the frame it broke in; empty while all hold.
    const std::string& Violation() const { return _violation; }
    const Peaks& Seen() const { return _peaks; }
    long long Frames() const { return _frames; }
    // A car fell off the world in this frame (a broken promise too: see Violation).
    bool CarOffTheEdge() const { return _carOffTheEdge; }
    // Cars the scene's safety net put back after they fell below its floor.
    int CarsPutBack() const { return _carsPutBack; }

  private:
    void Break(std::string what);
    void CheckCars(platform::World& world);

    platform::PreferencesStore& _prefs;
    platform::AssetSystem& _assets;
    Bounds _bounds;
    std::unique_ptr<platform::LogCapture> _log;
    std::atomic<int> _prefsErrors{0};
    std::map<std::string, double> _highWater;  // totals, best stars, won cars
    bool _haveMoney = false;
    int _money = 0;
    Peaks _peaks;
    long long _frames = 0;
    std::string _violation;
    bool _carOffTheEdge = false;
    int _carsPutBack = 0;
    std::vector<platform::VehicleController*> _cars;  // kept, so a frame's look allocates nothing
};

}  // namespace cardrive::soak
