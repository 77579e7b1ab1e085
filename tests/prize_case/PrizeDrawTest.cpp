// The prize table: which prize a draw gives, and the number of slots a spin runs.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "prize_case/PrizeDraw.h"

namespace cardrive::testing {
namespace {

struct DrawCase {
    std::string name;
    std::vector<float> probabilities;
    float r;
    int position;
};

class PrizePositionTest : public ::testing::TestWithParam<DrawCase> {};

TEST_P(PrizePositionTest, TakesTheFirstRunningSumAboveTheDraw) {
    const DrawCase& c = GetParam();
    EXPECT_EQ(PrizePositionFor(RunningSums(c.probabilities), c.r), c.position);
}

INSTANTIATE_TEST_SUITE_P(
    Table, PrizePositionTest,
    ::testing::Values(DrawCase{"ZeroGivesTheFirst", {0.5f, 0.5f}, 0.0f, 0},
                      // Strictly greater: a draw exactly on a running sum goes to the next prize.
                      DrawCase{"DrawOnASumGoesOn", {0.5f, 0.5f}, 0.5f, 1},
                      DrawCase{"OneAtExactlyOneTakesTheLast", {0.25f, 0.75f}, 1.0f, 1},
                      DrawCase{"ShortTableTakesTheLast", {0.2f, 0.3f}, 0.9f, 1},
                      DrawCase{"ZeroShareIsSkipped", {0.0f, 1.0f}, 0.0f, 1},
                      DrawCase{"EmptyTableGivesNone", {}, 0.3f, -1}),
    [](const auto& info) { return info.param.name; });

TEST(PrizeTableTest, APrizeBehindASumAboveOneIsNeverDrawn) {
    const std::vector<float> sums = RunningSums({0.7f, 0.4f, 0.3f});
    ASSERT_GT(sums[1], 1.0f);
    std::set<int> drawn;
    for (int i = 0; i <= 1000; ++i) drawn.insert(PrizePositionFor(sums, i / 1000.0f));
    EXPECT_EQ(drawn, (std::set<int>{0, 1}));

    // Over real draws too, both ends of the draw included.
    PrizeDrawer drawer(7);
    for (int i = 0; i < 20000; ++i) EXPECT_NE(PrizePositionFor(sums, drawer.Draw()), 2);
}

TEST(PrizeTableTest, DrawsStayWithinZeroAndOneAndFollowTheShares) {
    PrizeDrawer drawer(11);
    const std::vector<float> sums = RunningSums({0.75f, 0.25f});
    int first = 0;
    constexpr int kDraws = 40000;
    for (int i = 0; i < kDraws; ++i) {
        const float r = drawer.Draw();
        ASSERT_GE(r, 0.0f);
        ASSERT_LE(r, 1.0f);
        if (PrizePositionFor(sums, r) == 0) ++first;
    }
    EXPECT_NEAR(static_cast<double>(first) / kDraws, 0.75, 0.02);
}

}  // namespace
}  // namespace cardrive::testing
