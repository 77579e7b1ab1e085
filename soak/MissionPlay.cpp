/*
 * Plays missions deliberately and judges what they do to the stored progress. SeeMissions reads
 * the world afresh into a MissionView; TakeAim uses such a view to choose where to put the car,
 * and MissionReferee takes one on each side of a step. Before has to run ahead of the step and
 * After once behind it, since After compares the store with the money, stars and keys that Before
 * saved. A broken promise comes back from After as text, while the counts pile up across steps
 * until Print writes them.
 */
#include "MissionPlay.h"

#include <cctype>
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "career/AbstractMissionRoot.h"
#include "career/CollisionProps.h"
#include "career/ParkingPlace.h"
#include "career/RewardContainer.h"
#include "career/WinPanel.h"
#include "city/CityMissionDoneMarker.h"
#include "city/MissionCityStarter.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameBehavior.h"

namespace cardrive::soak {

using namespace platform;

namespace {

// Leaves out objects already marked for destruction: a closing panel or ended mission still turns
// up in the search and would otherwise pass for one in play. The pointers are borrowed from the
// world, so use them at once rather than keep them across steps.
template <class T>
std::vector<T*> Shown(World& world) {
    std::vector<T*> found;
    world.FindObjectsOfType(found, false);
    std::erase_if(found, [](T* c) { return c->gameObject().IsDestroyPending(); });
    return found;
}

// Cuts the trailing digits off the done key so that numbered missions of one type share a tally: a
// key "Parking12" gives "city Parking". A mission without a marker counts as career.
std::string KindOf(const AbstractMissionRoot& root) {
    if (auto* marker = root.gameObject().GetComponent<CityMissionDoneMarker>()) {
        std::string type = marker->_doneKey;
        // The cast matters because isdigit is undefined for a negative char.
        while (!type.empty() && std::isdigit(static_cast<unsigned char>(type.back())))
            type.pop_back();
        return "city " + type;
    }
    return "career";
}

// Sums the money entries only, skipping rewards of other types; a null reward promises 0.
int MoneyOf(const RewardContainer* reward) {
    int money = 0;
    if (reward) {
        for (const RewardContainer::Reward& r : reward->_rewards)
            if (r._type == RewardContainer::RewardType::Money) money += r._data;
    }
    return money;
}

// The car standing at a pose on the ground, facing `facing`'s forward, at a speed.
void Place(VehicleController& car, glm::vec3 at, glm::quat facing, float kmh) {
    at.y += 0.05f;  // just above the ground, as a car standing there
    car.Teleport(at, facing, kmh);
}

// The handbrake, not the brake: a brake pressed on a car at rest reverses it out of the bay.
constexpr VehicleInputs kStandStill{0.0f, 0.0f, 0.0f, 1.0f};

}  // namespace

MissionView SeeMissions(World& world) {
    MissionView seen;
    if (GameBehavior::IsInMission) {
        for (AbstractMissionRoot* root : Shown<AbstractMissionRoot>(world)) {
            seen.running = root;
            seen.kind = KindOf(*root);
            break;
        }
    }
    // A win panel outranks a lose panel if both are up.
    if (!Shown<WinPanel>(world).empty()) {
        seen.result = MissionResult::Won;
    } else if (!Shown<LosePanel>(world).empty()) {
        seen.result = MissionResult::Lost;
    }
    if (!GameBehavior::IsInMission) {
        for (MissionCityStarter* zone : Shown<MissionCityStarter>(world))
            seen.zones.push_back(zone->gameObject().name());
    }
    // The panel can exist while hidden, so finding it is not enough.
    if (GameObject* panel = world.Find("ZonePanel"))
        seen.zonePanel = panel->ActiveInHierarchy() && !panel->IsDestroyPending();
    return seen;
}

// Every false return comes before the car is moved or the input held, so a refused aim leaves both
// as they were.
bool TakeAim(World& world, VehicleController& car, PlayerInput& input, const MissionView& seen,
             Aim aim, unsigned pick) {
    if (aim == Aim::Zone) {
        if (seen.zones.empty()) return false;
        // The modulo brings any `pick` into range; the empty check above keeps it from dividing by
        // zero.
        GameObject* zone = world.Find("Zones/" + seen.zones[pick % seen.zones.size()]);
        if (!zone) return false;
        Place(car, zone->transform().Position(), zone->transform().Rotation(), 0.0f);
        input.Hold(kStandStill);
        return true;
    }
    if (!seen.running) return false;
    const GameObject& mission = seen.running->gameObject();
    if (aim == Aim::Win) {
        auto* bay = mission.GetComponentInChildren<ParkingPlace>();
        if (!bay) return false;
        Place(car, bay->transform().Position(), bay->transform().Rotation(), 0.0f);
        input.Hold(kStandStill);
        return true;
    }
    std::vector<CollisionProps*> props;
    mission.GetComponentsInChildren(props);
    if (props.empty()) return false;
    // Four metres short of the prop, rolling straight at it from the side of the bay it guards.
    const glm::vec3 target = props[pick % props.size()]->transform().Position();
    // Without a bay this stays equal to the target, and the fallback direction below takes over.
    glm::vec3 from = target;
    if (auto* bay = mission.GetComponentInChildren<ParkingPlace>())
        from = bay->transform().Position();
    glm::vec3 along = target - from;
    along.y = 0.0f;
    // Normalizing a near-zero vector would give a direction that is not a number, so a prop almost
    // on top of the bay is approached along +z.
    if (glm::length(along) < 0.5f) along = glm::vec3(0.0f, 0.0f, 1.0f);
    along = glm::normalize(along);
    // The angle that turns +z onto `along`. With the bay at the origin and the prop at x 10,
    // `along` is (1, 0, 0), the yaw is 90 degrees and the car starts at x 6.
    const float yaw = std::atan2(along.x, along.z);
    // 15 km/h is about 4.2 m/s, so the four metres take roughly a second.
    Place(car, target - 4.0f * along, glm::angleAxis(yaw, glm::vec3(0.0f, 1.0f, 0.0f)), 15.0f);
    input.Hold({0.3f, 0.0f, 0.0f, 0.0f});
    return true;
}

void MissionReferee::Before(World& world, PreferencesStore& prefs, Aim aim,
                            const std::string& scene) {
    const MissionView seen = SeeMissions(world);
    _aim = aim;
    _scene = scene;
    _inPlay = seen.running && seen.result == MissionResult::None;
    _kind = seen.kind;
    _money = prefs.GetInt("Money", 3000);
    // Cleared first, so that a step without a mission is not judged by the previous one's
    // promises.
    _reward.reset();
    _missionKey.clear();
    _doneKey.clear();
    _stars = 0;
    if (seen.running) {
        // Shared ownership keeps the reward readable in After even if the step destroys the
        // mission.
        _reward = seen.running->_missionReward;
        _missionKey = seen.running->missionKey();
        _stars = prefs.GetInt(_missionKey, 0);
        if (auto* marker = seen.running->gameObject().GetComponent<CityMissionDoneMarker>())
            _doneKey = marker->_doneKey;
    }
}

std::string MissionReferee::After(World& world, PreferencesStore& prefs, const std::string& scene) {
    const MissionView seen = SeeMissions(world);
    if (_aim == Aim::Zone) {
        _started += seen.running != nullptr;
        return {};
    }
    // A panel already up when the step began belongs to an earlier outcome, so it is neither
    // tallied nor paid for again.
    const MissionResult outcome = _inPlay ? seen.result : MissionResult::None;
    // Tallied ahead of the early returns below, so wins and losses in unaimed city steps count
    // although their money is not judged. The kind is the one Before saved, as the mission may be
    // gone by now.
    if (outcome == MissionResult::Won) ++_tally[_kind].won;
    if (outcome == MissionResult::Lost) ++_tally[_kind].lost;

    // Money is judged where nothing but a mission's outcome moves it: an aimed try (the car
    // stands, or rolls too slowly to earn), and every step that stays in the career scene.
    const bool aimed = _aim != Aim::None;
    if (!aimed && !(_scene == "Carier" && scene == "Carier")) return {};
    const std::string what = aimed ? "an aimed " + std::string(_aim == Aim::Win ? "win" : "loss") +
                                         " of a " + _kind + " mission"
                                   : "a step in the career";
    if (aimed && outcome == MissionResult::None) {
        // Standing in the bay until the countdown ends wins, rolling into a prop loses: a try
        // that does neither means the mission cannot be won or lost as it promises.
        return what + " came to no outcome";
    }
    // The default must match the one in Before, or an unset key would look like a change.
    const int money = prefs.GetInt("Money", 3000);
    if (outcome == MissionResult::Won) {
        const int paid = MoneyOf(_reward.get());
        // The match is exact: from 3000, money rewards of 500 and 200 must leave 3700, so paying
        // twice or not at all both fail.
        if (money != _money + paid) {
            return what + " won and changed the money from " + std::to_string(_money) + " to " +
                   std::to_string(money) + ", its reward is " + std::to_string(paid);
        }
        if (_reward) {
            for (const RewardContainer::Reward& r : _reward->_rewards) {
                // For a car reward the data is the number in its key: 7 means "Car7" must hold 3.
                const std::string car = "Car" + std::to_string(r._data);
                if (r._type == RewardContainer::RewardType::Car && prefs.GetInt(car, 0) != 3)
                    return what + " won but did not mark its reward \"" + car + "\" as won";
            }
        }
        // Career missions have no marker, so their done key is empty and this is skipped.
        if (!_doneKey.empty() && prefs.GetInt(_doneKey, 0) != 3)
            return what + " won but did not mark \"" + _doneKey + "\" done";
        return {};
    }
    if (money != _money) {
        return what + (outcome == MissionResult::Lost ? " lost and" : ", without a win,") +
               " changed the money from " + std::to_string(_money) + " to " + std::to_string(money);
    }
    if (outcome == MissionResult::Lost && prefs.GetInt(_missionKey, 0) != _stars)
        return what + " lost and changed the stars under \"" + _missionKey + "\"";
    return {};
}

void MissionReferee::Print(std::FILE* out) const {
    std::fprintf(out, "soak: missions");
    if (_tally.empty()) std::fprintf(out, " none played");
    // A colon leads the first kind and a semicolon each later one, as in "missions: career 2 won,
    // 1 lost; city Parking 1 won, 0 lost".
    const char* separator = ":";
    for (const auto& [kind, tally] : _tally) {
        std::fprintf(out, "%s %s %d won, %d lost", separator, kind.c_str(), tally.won, tally.lost);
        separator = ";";
    }
    std::fprintf(out, "; %d city missions started at their zone\n", _started);
}

}  // namespace cardrive::soak
