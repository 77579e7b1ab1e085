#include "prize_case/PrizeDraw.h"

namespace cardrive {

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
        if (cumulative[i] > r) return static_cast<int>(i);
    }
    return static_cast<int>(cumulative.size()) - 1;
}

}  // namespace cardrive
