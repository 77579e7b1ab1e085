#pragma once
// A random player: each step is one thing a player does in the active scene (shops, purchases,
// car switches, pause, scene changes, driving with drifts and jumps), then a pause of random
// length. The same seed gives the same choices.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "MissionPlay.h"

namespace cardrive::soak {

// What the player sees before choosing: the scene, and what is open over it.
struct Situation {
    std::string scene;
    bool itemShop = false;    // the rim or material shop
    bool colourShop = false;  // paint, glass or neon
    bool closable = false;    // an advert or pop-up with a Close button
    bool prizeCase = false;
    bool prizeToClaim = false;
    bool settings = false;
    bool car = false;                            // a car the player drives
    bool nearEdge = false;                       // it is close to where the ground ends
    bool carFell = false;                        // it drove off the ground's edge and is falling
    bool skip = false;                           // a mission's opening camera sweep can be skipped
    bool mission = false;                        // a mission is in play
    bool cityZones = false;                      // the city shows mission zones to drive into
    bool zonePanel = false;                      // a zone's start panel is up
    MissionResult result = MissionResult::None;  // a mission's win or lose panel is up
};

// The player's hands on the car for the length of the action's lines, after an optional start
// at a marker of the scene (the ramp, the drift circle) at a speed.
struct DriveStep {
    float throttle = 0.0f;
    float brake = 0.0f;
    float steer = 0.0f;
    float handbrake = 0.0f;
    std::string marker;
    float kmh = 0.0f;
    double seconds = 0.0;  // how long the hands stay so
};

struct Action {
    std::vector<std::string> lines;  // automation script lines
    std::string load;                // a scene to load first, where no button leads there
    bool drives = false;
    DriveStep drive;
    Aim aim = Aim::None;  // a mission won, lost or started on purpose
    unsigned pick = 0;    // which prop or zone the aim is at
};

class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint64_t seed) : _rng(seed) {}
    Action NextAction(const Situation& seen);

  private:
    std::vector<std::string> GarageAction();
    std::vector<std::string> ItemShopAction();
    std::vector<std::string> ColourShopAction();
    // A screen's way out: its own Back or Close clicked, or the Escape key.
    std::string LeaveBy(const std::string& click);
    std::vector<std::string> PrizeCaseAction();
    std::vector<std::string> SettingsAction();
    std::vector<std::string> DrivingSceneAction(const std::string& scene);
    std::vector<std::string> ResultAction(const std::string& scene, MissionResult result);
    bool MissionAction(const Situation& seen, Action& action);
    DriveStep Driving(bool nearEdge);
    std::string Pause();
    double Uniform(double low, double high);
    int Pick(int count);  // 0 .. count-1
    bool Chance(double p);

    std::mt19937_64 _rng;
};

}  // namespace cardrive::soak
