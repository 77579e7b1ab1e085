/*
 * Holds the arithmetic of a draw: the starting seed, the running sums and the lookup of a position
 * in them.
 */
#include "prize_case/PrizeDraw.h"

#include <cstdlib>
#include <string>

namespace cardrive {

std::uint32_t PrizeDrawer::DefaultSeed() {
    if (const char* text = std::getenv("CARDRIVE_RANDOM_SEED"); text && *text) {
        char* end = nullptr;
        const unsigned long seed = std::strtoul(text, &end, 10);
        // The number must fill the whole text: "12" is used, while "12x" falls through to a random
        // seed.
        if (end && *end == '\0') return static_cast<std::uint32_t>(seed);
    }
    return std::random_device{}();
}

std::vector<float> RunningSums(const std::vector<float>& probabilities) {
    std::vector<float> sums;
    sums.reserve(probabilities.size());
    float sum = 0.0f;
    for (float p : probabilities) {
        sum += p;
        sums.push_back(sum);
    }
    return sums;
}

int PrizePositionFor(const std::vector<float>& cumulative, float r) {
    for (std::size_t i = 0; i < cumulative.size(); ++i) {
        // Strictly greater, so a first prize with share 0 is not picked by a draw of exactly 0.
        if (cumulative[i] > r) return static_cast<int>(i);
    }
    return static_cast<int>(cumulative.size()) - 1;
}

}  // namespace cardrive
