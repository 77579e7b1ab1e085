// The content check's rule on prize tables, on damaged copies of the shipped garage.
#include "garage/GarageFixture.h"
#include "platform/data/ContentCheck.h"

namespace cardrive::testing {
namespace {

class PrizeContentRulesTest : public GarageFixture {
  protected:
    platform::ContentCheckReport CheckWithProbability(float probability) {
        auto prize = ReadJson("data/prizes/money_250.json");
        prize["Probability"] = probability;
        WriteJson("data/prizes/money_250.json", prize);
        return platform::CheckContent(AssetPath("").string(), types);
    }
};

TEST_F(PrizeContentRulesTest, ATableThatDoesNotAddUpToOneIsReportedWithItsSum) {
    struct Case {
        float probability;
        const char* says;
    };
    for (Case c : {Case{0.5f, "never drawn"}, Case{0.1f, "takes every draw left over"}}) {
        SCOPED_TRACE(c.probability);
        const auto report = CheckWithProbability(c.probability);
        ASSERT_FALSE(report.Ok());
        EXPECT_NE(report.Text().find("scenes/garage.json: CaseSlotSpawner._prizes add up to"),
                  std::string::npos)
            << report.Text();
        EXPECT_NE(report.Text().find(c.says), std::string::npos) << report.Text();
    }
    EXPECT_TRUE(CheckWithProbability(0.3125f).Ok());
}

}  // namespace
}  // namespace cardrive::testing
