#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/TypeOfRace.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleDashboard.h"

namespace cardrive {

class CarSpawner;
class CounterUI;
class ScoreConverterToMoney;

// Follows the player's car through its driving styles. For the style of the moment it counts
// the distance into the style's lifetime total, pays drifts and jumps into the wallet (a coin a
// metre) and, in a jump, slows time just before the landing. Each change of style ends the old
// style's routines and starts the new one's; nothing counts in a style's first second.
class DistanceCounter : public platform::Component {
  public:
    static constexpr double kDelaySeconds = 1.0;
    static constexpr double kSlowMotionRealSeconds = 2.0;
    static void Reflect(platform::TypeBuilder<DistanceCounter>& type);

    void Start() override;
    // The spawner's car event: the car whose styles are counted from now on.
    void OnGettingCar(platform::VehicleController* car);

    void OnStateChanged(platform::TypeOfRace type);
    platform::Routine StartCount(std::string _saveKey);
    platform::Routine Converter();
    platform::Routine CheckDistanceInJump();

    // Kilometres the car covered in this frame: its own speed over the scaled frame time, so
    // the totals do not depend on the frame rate and a car standing still counts nothing.
    double CountDeltaDistance() const;
    // Whole metres of a distance in kilometres.
    static int ConvertValueToScore(double distance);

    platform::Ref<CarSpawner> _spawner;
    platform::Ref<CounterUI> _counterUi;
    platform::Ref<platform::VehicleDashboard> _inputs;
    platform::Ref<ScoreConverterToMoney> _converter;

    bool _coroutineFlag = false;
    platform::Ref<platform::VehicleController> _car;
    bool ConverterIsUsed = false;
    // The routines of the current style, in the order they were started.
    std::vector<platform::RoutineHandle> enumerator;

  private:
    void StopStyleRoutines();
    void Run(platform::Routine routine);

    std::uint64_t _typeToken = 0;
    // Coins are whole metres: the part of a metre not yet paid carries to the next frame.
    double _unpaidKm = 0.0;
};

}  // namespace cardrive
