#pragma once
// A random player: each step is the script lines of one thing a player does in the active
// scene (shops, purchases, car switches, pause, scene changes), then a pause of random length.
// The same seed gives the same choices.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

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
};

class RandomPlayer {
  public:
    explicit RandomPlayer(std::uint64_t seed) : _rng(seed) {}
    std::vector<std::string> NextAction(const Situation& seen);

  private:
    std::vector<std::string> GarageAction();
    std::vector<std::string> ItemShopAction();
    std::vector<std::string> ColourShopAction();
    std::vector<std::string> PrizeCaseAction();
    std::vector<std::string> SettingsAction();
    std::vector<std::string> DrivingSceneAction(const std::string& scene);
    std::string Pause();
    double Uniform(double low, double high);
    int Pick(int count);  // 0 .. count-1
    bool Chance(double p);

    std::mt19937_64 _rng;
};

}  // namespace cardrive::soak
