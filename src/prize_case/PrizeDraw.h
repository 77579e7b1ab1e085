#pragma once

#include <cstdint>
#include <random>
#include <vector>

namespace cardrive {

// Running sums of the prizes' probabilities, in table order.
std::vector<float> RunningSums(const std::vector<float>& probabilities);

// The position of the prize that a draw r (0..1) gives: the first whose running sum is greater
// than r. A draw no running sum exceeds (the table adds up to less than 1, or r is exactly 1)
// takes the last prize, so no slot is ever left without one. -1 only for an empty table.
int PrizePositionFor(const std::vector<float>& cumulative, float r);

// Draws r uniformly from 0 to 1 with both ends possible, in single precision steps of 2^-24.
// Unseeded drawers are random, unless CARDRIVE_RANDOM_SEED holds a number: then every drawer
// starts from it, so an automation script plays the same prizes every run.
class PrizeDrawer {
  public:
    PrizeDrawer() : _engine(DefaultSeed()) {}
    explicit PrizeDrawer(std::uint32_t seed) : _engine(seed) {}

    float Draw() {
        constexpr std::uint32_t kSteps = 1u << 24;
        return static_cast<float>(
                   std::uniform_int_distribution<std::uint32_t>(0, kSteps)(_engine)) /
               static_cast<float>(kSteps);
    }
    // A whole number from `from` (included) to `to` (excluded); `from` when the range is empty.
    int Between(int from, int to) {
        if (to <= from + 1) return from;
        return std::uniform_int_distribution<int>(from, to - 1)(_engine);
    }

  private:
    static std::uint32_t DefaultSeed();
    std::mt19937 _engine;
};

}  // namespace cardrive
