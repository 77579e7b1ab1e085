#pragma once
// Missions played on purpose: the player parks in the mission's bay to win, drives into one of
// its props to lose, or starts a city mission at its zone. A referee watches each aimed try and
// holds the outcome to what the mission promised: a win pays its reward once and marks a city
// mission done, a loss pays nothing and stores no stars, and in the career nothing else pays.
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace cardrive {
class AbstractMissionRoot;
class RewardContainer;
}  // namespace cardrive

namespace cardrive::platform {
class PlayerInput;
class PreferencesStore;
class VehicleController;
class World;
}  // namespace cardrive::platform

namespace cardrive::soak {

enum class MissionResult { None, Won, Lost };

// What the player sees of missions in the active scene.
struct MissionView {
    AbstractMissionRoot* running = nullptr;      // a mission in play
    std::string kind;                            // "career", or "city " and the mission type
    MissionResult result = MissionResult::None;  // a win or lose panel is up
    std::vector<std::string> zones;              // the city's start zones on show, as paths
    bool zonePanel = false;                      // a zone's start panel is up
};

MissionView SeeMissions(platform::World& world);

enum class Aim { None, Win, Lose, Zone };

// Puts the car where the aim leads and the hands on it: at rest in the bay with the brake on,
// a few metres before a prop rolling at it, or at rest in a zone. `pick` chooses the prop or the
// zone. False when the aim cannot be taken now (no mission, nothing to hit).
bool TakeAim(platform::World& world, platform::VehicleController& car, platform::PlayerInput& input,
             const MissionView& seen, Aim aim, unsigned pick);

class MissionReferee {
  public:
    // Before each step of the player (`aim` None when it aims at nothing): what the mission in
    // play promises and what the store holds now.
    void Before(platform::World& world, platform::PreferencesStore& prefs, Aim aim,
                const std::string& scene);
    // After it: counts the outcome by kind, and returns the first broken promise, or empty.
    std::string After(platform::World& world, platform::PreferencesStore& prefs,
                      const std::string& scene);
    void Print(std::FILE* out) const;

  private:
    struct Tally {
        int won = 0;
        int lost = 0;
    };
    Aim _aim = Aim::None;
    std::string _scene;
    bool _inPlay = false;  // a mission ran, with no outcome yet, when the step began
    std::string _kind;
    std::string _missionKey;
    std::string _doneKey;
    std::shared_ptr<const RewardContainer> _reward;
    int _money = 0;
    int _stars = 0;
    std::map<std::string, Tally> _tally;
    int _started = 0;  // city missions started at their zone
};

}  // namespace cardrive::soak
