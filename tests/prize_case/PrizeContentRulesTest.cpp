// The content check's rule on prize tables, on damaged copies of the shipped garage.
#include <gmock/gmock.h>

#include "garage/GarageFixture.h"
#include "platform/data/ContentCheck.h"

namespace cardrive::testing {
namespace {

// Each test works through files in the fixture's asset folder, so a change made by one helper call
// stays there for the next call in the same test.
class PrizeContentRulesTest : public GarageFixture {
  protected:
    // Overwrites the share of one prize record and runs the content check over the whole folder. A
    // later call replaces the earlier value, so the shares of several calls don't pile up.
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
    // The table passes with a share of 0.3125. Raising it to 0.5 lifts the sum above one, where
    // prizes at the end can't be reached; lowering it to 0.1 leaves a gap below one.
    for (Case c : {Case{0.5f, "never drawn"}, Case{0.1f, "takes every draw left over"}}) {
        SCOPED_TRACE(c.probability);
        const auto report = CheckWithProbability(c.probability);
        ASSERT_FALSE(report.Ok());
        // The line of the table itself, so the one to mend is found among the scene's objects.
        EXPECT_THAT(report.Text(),
                    ::testing::ContainsRegex(
                        "scenes/garage\\.json:[0-9]+:[0-9]+: CaseSlotSpawner\\._prizes add up to"));
        EXPECT_NE(report.Text().find(c.says), std::string::npos) << report.Text();
    }
    EXPECT_TRUE(CheckWithProbability(0.3125f).Ok());
}

TEST_F(PrizeContentRulesTest, AComponentTypeThatIsNotATextDoesNotStopTheRule) {
    auto scene = ReadJson("scenes/garage.json");
    scene["objects"][0]["components"].insert(scene["objects"][0]["components"].begin(),
                                             nlohmann::ordered_json{{"type", 5}});
    WriteJson("scenes/garage.json", scene);
    // The wrong share is needed here: the sum message can only appear if the rule got past the
    // numeric type and still reached the table.
    const auto report = CheckWithProbability(0.5f);
    EXPECT_THAT(report.Text(), ::testing::HasSubstr("CaseSlotSpawner._prizes add up to"));
    EXPECT_THAT(report.Text(),
                ::testing::Not(::testing::HasSubstr("'prize tables add up to 1' stopped")));
}

}  // namespace
}  // namespace cardrive::testing
