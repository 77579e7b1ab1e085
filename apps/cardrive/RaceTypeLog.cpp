/*
 * Records how the driving style of the player's car changes during a script, for the log and for
 * `expect-race-types`. Follow moves the subscription to whichever car is current, Changed collects
 * what that car reports, and Expect compares the collected list with the script's and empties it.
 */
#include "RaceTypeLog.h"

#include <ostream>

#include "platform/vehicle/VehicleController.h"

namespace cardrive::app {

using namespace platform;

namespace {

const char* Name(TypeOfRace t) {
    switch (t) {
        case TypeOfRace::Drive:
            return "Drive";
        case TypeOfRace::Drift:
            return "Drift";
        case TypeOfRace::Jump:
            return "Jump";
    }
    return "?";
}

// Takes the name, case included, or the enum's number, so "Drift" and "1" mean the same.
bool Parse(const std::string& word, TypeOfRace& out) {
    for (TypeOfRace t : {TypeOfRace::Drive, TypeOfRace::Drift, TypeOfRace::Jump}) {
        if (word == Name(t) || word == std::to_string(static_cast<int>(t))) {
            out = t;
            return true;
        }
    }
    return false;
}

std::string List(const std::vector<TypeOfRace>& types) {
    if (types.empty()) return "none";
    std::string s;
    for (TypeOfRace t : types) s += (s.empty() ? "" : " ") + std::string(Name(t));
    return s;
}

}  // namespace

RaceTypeLog::~RaceTypeLog() {
    // The callback holds this, so it must not outlive the log.
    if (VehicleController* car = _car.Get()) car->UnsubscribeOnTypeChanged(_token);
}

void RaceTypeLog::Follow(World& world) {
    // A car on show stands on its turntable without simulated wheels: it is not driven.
    VehicleController* car = PlayerCar(world);
    if (car && car->IsHeldStill()) car = nullptr;
    if (car == _car.Get()) return;
    if (VehicleController* old = _car.Get()) old->UnsubscribeOnTypeChanged(_token);
    _car = Ref<VehicleController>(car);
    if (!car) return;
    // The style a car already has when picked up counts as the starting point, not as a change.
    // Changes recorded from an earlier car stay in the list.
    _last = car->_raceType;
    _token = car->SubscribeOnTypeChanged(car, [this](TypeOfRace t) { Changed(t); });
}

void RaceTypeLog::Changed(TypeOfRace type) {
    // Some states raise the event in every step; a log line is for a change.
    if (type == _last) return;
    _last = type;
    _changes.push_back(type);
    _out << "race type: " << Name(type) << "\n";
}

CarCommandResult RaceTypeLog::Expect(const std::vector<std::string>& args) {
    std::vector<TypeOfRace> expected;
    // "none" counts only as the sole word; beside others it is refused like an unknown name.
    if (!(args.size() == 1 && args[0] == "none")) {
        for (const std::string& a : args) {
            TypeOfRace t;
            // Returns before the swap, so a misspelt word leaves the recorded changes in place.
            if (!Parse(a, t))
                return {2, "'" + a + "' is not a race type (Drive, Drift, Jump, 0 .. 2)"};
            expected.push_back(t);
        }
    }
    std::vector<TypeOfRace> seen;
    seen.swap(_changes);
    if (seen == expected) return {};
    return {1, "expected the race type to change to " + List(expected) + ", it changed to " +
                   List(seen)};
}

}  // namespace cardrive::app
