// The content check's garage and tune rules on damaged copies of the shipped assets.
#include <gmock/gmock.h>

#include "garage/GarageFixture.h"
#include "platform/data/ContentCheck.h"

namespace cardrive::testing {
namespace {

// The helpers are made public because the damage lambdas below reach them through a plain
// ContentRulesTest reference, which protected access would not allow.
class ContentRulesTest : public GarageFixture {
  public:
    using GarageFixture::ReadJson;
    using GarageFixture::WriteAsset;
    using GarageFixture::WriteJson;
    // Reads the asset files as they are on disk at the time of the call, with no engine started.
    // Any damage must therefore be written first.
    platform::ContentCheckReport Check() {
        return platform::CheckContent(AssetPath("").string(), types);
    }
    // Rewrites the car's template in the test's copy of the assets, changing the index its stored
    // keys are built from.
    void SetTuneIndex(int car, int index) {
        const std::string file = "templates/cars/car_" + std::to_string(car) + ".json";
        auto j = ReadJson(file);
        for (auto& c : j["components"]) {
            if (c["type"] == "CarTuneHandler") c["index"] = index;
        }
        WriteJson(file, j);
    }
};

TEST_F(ContentRulesTest, TheShippedContentPasses) {
    // The baseline for the damaged cases: with no message here, what they report comes from their
    // damage.
    auto report = Check();
    EXPECT_TRUE(report.Ok()) << report.Text();
}

TEST_F(ContentRulesTest, EachDamageIsReportedByName) {
    struct Case {
        const char* name;
        std::function<void(ContentRulesTest&)> damage;
        const char* expected;  // a regular expression
    };
    const Case cases[] = {
        {"a gap in the rim indices",
         [](ContentRulesTest& t) {
             // Moving rim 3 to index 7 leaves 0, 1, 2, 4, 7, which no longer counts up without a
             // gap.
             auto j = t.ReadJson("data/items/ring_3.json");
             j["_itemIndex"] = 7;
             t.WriteJson("data/items/ring_3.json", j);
         },
         "data/items/ring_3\\.json:[0-9]+:[0-9]+: item '.*', label '_ring': the item indices "
         "must be 0, 1, 2"},
        {"a spawner beyond the catalogue",
         [](ContentRulesTest& t) {
             // A count of 6 asks for Car_0 to Car_5. The catalogue ends at Car_3, so Car_4 is the
             // first one missing and the one named.
             auto j = t.ReadJson("scenes/garage.json");
             for (auto& o : j["objects"]) {
                 for (auto& c : o["components"]) {
                     if (c["type"] == "CarSpawner") c["_vehicleCount"] = 6;
                 }
             }
             t.WriteJson("scenes/garage.json", j);
         },
         "scenes/garage\\.json:[0-9]+:[0-9]+: CarSpawner\\._vehicleCount is 6 but 'Car_4' is not "
         "in assets/catalog\\.json"},
        {"tune indices whose keys meet",
         [](ContentRulesTest& t) {
             // Car 0 joins car 1 on index 1, which is allowed by itself. The clash needs the index
             // 12 below, and the pattern accepts any car's file as the place reported.
             t.SetTuneIndex(0, 1);
             t.SetTuneIndex(3, 12);  // rim 2 of tune index 1 is "RingTuneIndex12"
         },
         "templates/cars/car_[0-9]\\.json:[0-9]+:[0-9]+: stored key 'RingTuneIndex12'"},
        // What the career relies on: a reward never takes money, a clock limit is some time.
        {"a mission reward that takes money",
         [](ContentRulesTest& t) {
             t.WriteAsset("data/test_reward.json",
                          R"({"record": "RewardContainer",
                              "_rewards": [{"_data": 100}, {"_data": -500}]})");
         },
         "data/test_reward\\.json:2:[0-9]+: record RewardContainer, field "
         "'_rewards\\[1\\]\\._data': "
         "must be at least 0, found -500"},
        {"a parking stay of no time",
         [](ContentRulesTest& t) {
             // Zero is the edge of this rule: a time must be above 0, while a reward of exactly 0
             // would pass.
             t.WriteAsset(
                 "templates/test_parking.json",
                 R"({"name": "Bay", "components": [{"type": "ParkingTimer", "_timeToWin": 0}]})");
         },
         "templates/test_parking\\.json:1:[0-9]+: object 'Bay', component ParkingTimer, field "
         "'_timeToWin': must be above 0, found 0"},
        {"a star limit of no time",
         [](ContentRulesTest& t) {
             t.WriteAsset("templates/test_stars.json",
                          R"({"name": "Stars", "components": [{"type": "StarScore",
                              "_timeToStarConverter": {"ThreeStarLimit": -1}}]})");
         },
         "templates/test_stars\\.json:2:[0-9]+: .*ThreeStarLimit': must be above 0, found -1"},
        {"a spawner count no catalogue could hold",
         [](ContentRulesTest& t) {
             // The same message as for a count of 6, still naming Car_4: the check has to stop at
             // the first missing car, not walk through two thousand million of them.
             auto j = t.ReadJson("scenes/garage.json");
             for (auto& o : j["objects"]) {
                 for (auto& c : o["components"]) {
                     if (c["type"] == "CarSpawner") c["_vehicleCount"] = 2000000000;
                 }
             }
             t.WriteJson("scenes/garage.json", j);
         },
         "_vehicleCount is 2000000000 but 'Car_4'"},
    };
    for (const Case& c : cases) {
        // Puts the case's name into a failure message, as every case fails on the same line.
        SCOPED_TRACE(c.name);
        CopyShippedAssets();  // a fresh copy for each case
        c.damage(*this);
        auto report = Check();
        // The pattern may match anywhere in the report, so other messages beside it do no harm. A
        // miss is recorded and the remaining cases still run.
        EXPECT_THAT(report.Text(), ::testing::ContainsRegex(c.expected));
    }
}

TEST_F(ContentRulesTest, CarsSharingATuneIndexAreAllowed) {
    // Cars 1 and 2 now have every key in common, which is sharing; the clash above is one key with
    // two meanings.
    SetTuneIndex(2, 1);
    auto report = Check();
    EXPECT_TRUE(report.Ok()) << report.Text();
}

}  // namespace
}  // namespace cardrive::testing
