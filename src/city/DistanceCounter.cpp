/*
 * Turns the car's speed into saved distance, an on-screen count and coins, using routines that run
 * side by side for the current driving style. The spawner delivers a car, the car reports its
 * style changes, and each change stops the running routines before starting the next set. The
 * routines share _coroutineFlag: StartCount raises it, and the others test it after their opening
 * delay, so a set needs StartCount in it. The handles in enumerator let the whole set be stopped
 * at once.
 */
#include "city/DistanceCounter.h"

#include <cmath>

#include "city/CounterUI.h"
#include "city/ScoreConverterToMoney.h"
#include "city/SlowMotionAnimation.h"
#include "garage/CarSpawner.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/StringConstants.h"

namespace cardrive {

using platform::TypeOfRace;

void DistanceCounter::Reflect(platform::TypeBuilder<DistanceCounter>& type) {
    type.Field("_spawner", &DistanceCounter::_spawner)
        .Field("_counterUi", &DistanceCounter::_counterUi)
        .Field("_inputs", &DistanceCounter::_inputs)
        .Field("_converter", &DistanceCounter::_converter);
}

void DistanceCounter::Start() {
    if (CarSpawner* spawner = _spawner.Get()) {
        spawner->SubscribeOnGettingCar(
            this, [this](platform::VehicleController* car) { OnGettingCar(car); });
    }
}

void DistanceCounter::OnGettingCar(platform::VehicleController* car) {
    // A second car in the same scene (a prize claimed here) replaces the first: what the first
    // started stops, so no distance is counted twice.
    if (platform::VehicleController* previous = _car.Get()) {
        previous->UnsubscribeOnTypeChanged(_typeToken);
    }
    // Done while _car still refers to the old car, so no routine of the old set goes on with the
    // new one.
    _coroutineFlag = false;
    StopStyleRoutines();
    _car = platform::Ref<platform::VehicleController>(car);
    if (!car) return;
    _typeToken =
        car->SubscribeOnTypeChanged(this, [this](TypeOfRace type) { OnStateChanged(type); });
    // A new car is counted as driving until it reports a change of style.
    Run(StartCount(StringConstants::DriveCounter));
}

void DistanceCounter::Run(platform::Routine routine) {
    enumerator.push_back(StartRoutine(std::move(routine)));
}

void DistanceCounter::StopStyleRoutines() {
    if (enumerator.empty()) return;
    // The flag is raised after the converter's opening delay, so a drift of 0.4 seconds ends here
    // without a summary, while one of 3 seconds has its sum shown and reset before its routines
    // are stopped.
    if (ConverterIsUsed) {
        if (ScoreConverterToMoney* converter = _converter.Get()) converter->StopConverting();
        ConverterIsUsed = false;
    }
    for (platform::RoutineHandle& routine : enumerator) StopRoutine(routine);
    enumerator.clear();
}

void DistanceCounter::OnStateChanged(TypeOfRace type) {
    _coroutineFlag = false;
    StopStyleRoutines();
    CounterUI* counter = _counterUi.Get();
    if (counter) counter->OffCounterUI();
    // Ends a slow motion the stopped jump routine had begun.
    world().time().timeScale = 1.0f;
    // The unpaid part of a metre is dropped here, so it cannot pass from one drift or jump into
    // the next.
    _unpaidKm = 0.0;
    switch (type) {
        case TypeOfRace::Jump:
            Run(StartCount(StringConstants::JumpCounter));
            Run(Converter());
            Run(CheckDistanceInJump());
            if (counter) counter->Initilize("Jump");
            break;
        case TypeOfRace::Drift:
            Run(StartCount(StringConstants::DriftCounter));
            Run(Converter());
            if (counter) counter->Initilize("Drift");
            break;
        case TypeOfRace::Drive:
            Run(StartCount(StringConstants::DriveCounter));
            break;
    }
}

double DistanceCounter::CountDeltaDistance() const {
    const platform::VehicleController* car = _car.Get();
    if (!car) return 0.0;
    // Kilometres per hour times seconds, over 3600 seconds an hour: 72 km/h over a 0.02 second
    // frame gives 0.0004 km, or 0.4 metres.
    return static_cast<double>(car->SpeedKmh()) * world().time().deltaTime / 3600.0;
}

int DistanceCounter::ConvertValueToScore(double distance) {
    // Cuts the fraction off instead of rounding: 0.0129 km is 12.9 metres and gives 12.
    return static_cast<int>(std::trunc(distance * 1000.0));
}

// The key is taken by value because the routine outlives the call: a reference to a caller's
// temporary string would dangle after the first wait.
platform::Routine DistanceCounter::StartCount(std::string _saveKey) {
    _coroutineFlag = true;
    double sum = 0.0;
    co_await platform::WaitSeconds{kDelaySeconds};
    platform::PreferencesStore* prefs = world().services().prefs;
    // The stored total plus this style's sum, in double precision: a float total that grows by
    // a frame's few metres would stop growing after some thousands of kilometres.
    const double base = prefs ? prefs->GetFloat(_saveKey, 0.0f) : 0.0;
    while (true) {
        if (!_coroutineFlag) {
            if (CounterUI* counter = _counterUi.Get()) counter->OffCounterUI();
            co_return;
        }
        sum += CountDeltaDistance();
        // The total is rebuilt from base and sum each frame, so the rounding to float does not
        // build up from one save to the next.
        if (prefs) prefs->SetFloat(_saveKey, static_cast<float>(base + sum));
        // The counter shows the metres of this drift or jump, not the lifetime total being saved.
        if (CounterUI* counter = _counterUi.Get()) counter->UpdateValue(ConvertValueToScore(sum));
        co_await platform::NextFrame{};
    }
}

platform::Routine DistanceCounter::Converter() {
    co_await platform::WaitSeconds{kDelaySeconds};
    if (CounterUI* counter = _counterUi.Get()) counter->OnCounterUI();
    ConverterIsUsed = true;
    while (true) {
        ScoreConverterToMoney* converter = _converter.Get();
        if (!_coroutineFlag) {
            if (converter) converter->StopConverting();
            co_return;
        }
        _unpaidKm += CountDeltaDistance();
        // At 0.4 metres a frame, two frames pay nothing; the third reaches 1.2 metres, pays one
        // coin and leaves 0.2 metres. Truncating each frame's distance separately would never pay
        // at that speed.
        const int coins = ConvertValueToScore(_unpaidKm);
        _unpaidKm -= coins / 1000.0;
        if (converter) converter->ConvertDistanceToMoney(coins);
        co_await platform::NextFrame{};
    }
}

platform::Routine DistanceCounter::CheckDistanceInJump() {
    co_await platform::WaitSeconds{kDelaySeconds};
    SlowMotionAnimation slowMotion(world());
    while (_coroutineFlag) {
        platform::VehicleController* car = _car.Get();
        if (car && slowMotion.CheckDistance(car->transform())) {
            slowMotion.StartSlowmotion();
            // Measured in real time, since a wait on the slowed game clock would stretch along
            // with the slow motion. The routine then ends, so a jump has at most one slow motion.
            co_await platform::WaitRealSeconds{kSlowMotionRealSeconds};
            slowMotion.StopSlowmotion();
            co_return;
        }
        co_await platform::NextFrame{};
    }
}

}  // namespace cardrive
