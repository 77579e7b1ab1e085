#include "Invariants.h"

#include <cmath>
#include <cstdio>
#include <string_view>
#include <variant>

#include "platform/assets/AssetSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/prefs/PrefsLog.h"
#include "platform/vehicle/VehicleController.h"

namespace cardrive::soak {

using namespace platform;

namespace {

constexpr std::string_view kPutBack = "fell off the world";

// Keys whose stored value only ever grows: distances, best stars (career results and the city
// missions' empty key), and cars won.
bool NeverDecreases(std::string_view key) {
    for (std::string_view total : {"DriveCount", "FriftCount", "JumpCount"}) {
        if (key == total) return true;
    }
    if (key.empty() || key.starts_with("CarierMissionResult")) return true;
    if (key.size() > 3 && key.starts_with("Car") &&
        key.substr(3).find_first_not_of("0123456789") == std::string_view::npos)
        return true;
    return false;
}

double AsNumber(const PreferencesStore::Value& value) {
    return std::visit([](auto v) { return static_cast<double>(v); }, value);
}

}  // namespace

InvariantWatch::InvariantWatch(PreferencesStore& prefs, AssetSystem& assets, Bounds bounds)
    : _prefs(prefs), _assets(assets), _bounds(bounds), _log(std::make_unique<LogCapture>()) {
    // The store logs from its writer thread too: count its errors, and still show them.
    SetPrefsLogSink([this](PrefsLogLevel level, std::string_view message) {
        if (level == PrefsLogLevel::Error) ++_prefsErrors;
        std::fprintf(stderr, "prefs: %.*s\n", static_cast<int>(message.size()), message.data());
    });
}

InvariantWatch::~InvariantWatch() {
    SetPrefsLogSink({});
}

void InvariantWatch::Break(std::string what) {
    if (_violation.empty())
        _violation = "frame " + std::to_string(_frames) + ": " + std::move(what);
}

void InvariantWatch::EndFrame(World& world) {
    ++_frames;
    if (_log->Count(LogLevel::Error) > 0)
        Break("an error was logged: " + _log->Text().substr(0, 2000));
    // The driving scenes' safety net says so when it puts a fallen car back.
    for (std::size_t at = _log->Text().find(kPutBack); at != std::string::npos;
         at = _log->Text().find(kPutBack, at + 1))
        ++_carsPutBack;
    _log->Clear();  // a long game logs a lot of information; only errors matter here
    if (const int errors = _prefsErrors.load(); errors > 0)
        Break(std::to_string(errors) + " errors from the preferences store (printed above)");

    const int money = _prefs.GetInt("Money", 3000);
    if (money < 0) Break("money is negative: " + std::to_string(money));
    if (_haveMoney && static_cast<long long>(money) - _money > _bounds.moneyStep)
        Break("money jumped from " + std::to_string(_money) + " to " + std::to_string(money));
    _money = money;
    _haveMoney = true;
    _peaks.money = std::max(_peaks.money, money);

    for (const auto& [key, value] : _prefs.Snapshot()) {
        if (!NeverDecreases(key)) continue;
        const double now = AsNumber(value);
        auto [it, fresh] = _highWater.emplace(key, now);
        if (!fresh && now < it->second)
            Break("\"" + key + "\" fell from " + std::to_string(it->second) + " to " +
                  std::to_string(now));
        it->second = std::max(it->second, now);
    }

    CheckCars(world);
    _peaks.objects = std::max(_peaks.objects, world.ObjectCount());
    _peaks.assetHandles = std::max(_peaks.assetHandles, _assets.LiveHandleCount());
    if (world.ObjectCount() > _bounds.objects)
        Break(std::to_string(world.ObjectCount()) + " live objects, over the bound of " +
              std::to_string(_bounds.objects));
    if (_assets.LiveHandleCount() > _bounds.assetHandles)
        Break(std::to_string(_assets.LiveHandleCount()) +
              " live asset handles, over the bound of " + std::to_string(_bounds.assetHandles));
}

void InvariantWatch::CheckCars(World& world) {
    _carOffTheEdge = false;
    _cars.clear();
    world.FindObjectsOfType(_cars, false);
    for (const VehicleController* car : _cars) {
        const glm::vec3 at = car->gameObject().transform().Position();
        const float kmh = car->SpeedKmh();
        auto name = [car] { return "car '" + car->gameObject().name() + "'"; };
        if (!std::isfinite(at.x) || !std::isfinite(at.y) || !std::isfinite(at.z) ||
            !std::isfinite(kmh)) {
            Break(name() + " is nowhere: its position or speed is not a number");
        } else if (at.y < _bounds.lowest) {
            // Ground above the falling car means it fell through; none, that it left over an
            // edge. The ray starts well above any ground and stops well above the car.
            RaycastHit hit;
            PhysicsWorld* physics = PhysicsWorld::Of(world);
            constexpr float kTop = 50.0f;
            const std::string where = " to height " + std::to_string(at.y) + " at x " +
                                      std::to_string(at.x) + ", z " + std::to_string(at.z);
            _carOffTheEdge = true;
            // Walls keep cars on the ground, and a safety net well above this height puts back
            // one that got past them: a car down here was missed by both.
            if (physics && physics->Raycast({at.x, kTop, at.z}, {0.0f, -1.0f, 0.0f},
                                            kTop - _bounds.lowest / 2, hit)) {
                Break(name() + " fell through the ground," + where);
            } else {
                Break(name() + " left the ground over its edge and fell," + where +
                      ", and nothing put it back");
            }
        } else if (kmh > _bounds.kmh) {
            Break(name() + " was flung at " + std::to_string(kmh) + " km/h");
        }
        _peaks.kmh = std::max(_peaks.kmh, std::isfinite(kmh) ? kmh : 0.0f);
    }
}

}  // namespace cardrive::soak
