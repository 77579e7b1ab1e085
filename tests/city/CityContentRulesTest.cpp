// The city's zone rules on damaged copies of the shipped assets.
#include <gmock/gmock.h>

#include <functional>

#include "garage/GarageFixture.h"
#include "platform/data/ContentCheck.h"

namespace cardrive::testing {
namespace {

// The members are public because the damage functions in the case table work through a
// CityContentRulesTest reference, which could not reach protected members from within a test's own
// class.
class CityContentRulesTest : public GarageFixture {
  public:
    using GarageFixture::ReadJson;
    using GarageFixture::WriteJson;
    // Reads the assets from disk, so an edit counts only once it has been written back.
    platform::ContentCheckReport Check() {
        return platform::CheckContent(AssetPath("").string(), types);
    }
    // Edits the starter of one zone of the city scene.
    void EditZone(const std::string& zone,
                  const std::function<void(nlohmann::ordered_json&)>& edit) {
        // Walks from the "Zones" object to the named child and hands each of its starters to the
        // edit by reference. The file is written back even when no zone matches, so a misspelt
        // zone name changes nothing and raises no error here.
        auto j = ReadJson("scenes/city.json");
        for (auto& o : j["objects"]) {
            if (o["name"] != "Zones") continue;
            for (auto& z : o["children"]) {
                if (z["name"] != zone) continue;
                for (auto& c : z["components"]) {
                    if (c["type"] == "MissionCityStarter") edit(c);
                }
            }
        }
        WriteJson("scenes/city.json", j);
    }
    // Passes the whole document to the edit, whose top level is the mission's root object; its
    // "components" are therefore the root's own.
    void EditMissionRoot(const std::string& file,
                         const std::function<void(nlohmann::ordered_json&)>& edit) {
        auto j = ReadJson(file);
        edit(j);
        WriteJson(file, j);
    }
};

// The baseline for the damaged copies below: with no edit the report is clean, so a message there
// comes from the damage.
TEST_F(CityContentRulesTest, TheShippedCityPasses) {
    auto report = Check();
    EXPECT_TRUE(report.Ok()) << report.Text();
}

// Parking1 gets a string and an array where numbers belong, and Parkour1 an index with no mission.
// A check that gave up at the first zone would never report 'Parkour9', the name made from the
// second zone's type and its new index.
TEST_F(CityContentRulesTest, ValuesOfTheWrongKindLeaveTheRuleStanding) {
    EditZone("Zone_Parking1", [](auto& c) {
        c["_missionIndex"] = "one";
        c["_missionType"] = nlohmann::ordered_json::array();
    });
    EditZone("Zone_Parkour1", [](auto& c) { c["_missionIndex"] = 9; });
    auto report = Check();
    EXPECT_THAT(report.Text(), ::testing::HasSubstr("'Zone_Parkour1': its mission 'Parkour9'"))
        << "the zones after the broken one are still checked";
    EXPECT_FALSE(report.Ok());
}

TEST_F(CityContentRulesTest, EachBrokenZoneIsReportedByName) {
    struct Case {
        const char* name;
        std::function<void(CityContentRulesTest&)> damage;
        const char* expected;  // a regular expression
    };
    // Each expected text is matched as a regular expression anywhere in the report, so literal
    // dots are escaped and other messages may stand beside it.
    const Case cases[] = {
        {"a zone whose mission is not catalogued",
         [](CityContentRulesTest& t) {
             t.EditZone("Zone_Parking1", [](auto& c) { c["_missionIndex"] = 7; });
         },
         "scenes/city\\.json: MissionCityStarter on 'Zone_Parking1': its mission 'Parking7' is "
         "not in assets/catalog\\.json"},
        {"two zones offering one mission",
         [](CityContentRulesTest& t) {
             t.EditZone("Zone_Parking1", [](auto& c) { c["_missionIndex"] = 0; });
         },
         "'Zone_Parking1' offers the mission 'Parking0' that 'Zone_Parking0' offers too"},
        {"a mission that marks another zone done",
         [](CityContentRulesTest& t) {
             t.EditMissionRoot("templates/city/missions/parkour1.json", [](auto& j) {
                 for (auto& c : j["components"]) {
                     if (c["type"] == "CityMissionDoneMarker") c["_doneKey"] = "Parkour0";
                 }
             });
         },
         "parkour1\\.json: CityMissionDoneMarker\\._doneKey is 'Parkour0' but the mission is "
         "'Parkour1'"},
        {"a mission that marks nothing",
         [](CityContentRulesTest& t) {
             t.EditMissionRoot("templates/city/missions/boxcrash0.json", [](auto& j) {
                 auto& list = j["components"];
                 for (auto it = list.begin(); it != list.end(); ++it) {
                     if ((*it)["type"] == "CityMissionDoneMarker") {
                         // Erasing invalidates the iterator, so the loop has to end right here.
                         list.erase(it);
                         break;
                     }
                 }
             });
         },
         "boxcrash0\\.json: the root of city mission 'BoxCrash0' has no CityMissionDoneMarker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this the damage of earlier cases would still be on disk and could produce the
        // message a later case looks for.
        CopyShippedAssets();  // a fresh copy for each case
        c.damage(*this);
        auto report = Check();
        EXPECT_THAT(report.Text(), ::testing::ContainsRegex(c.expected));
    }
}

}  // namespace
}  // namespace cardrive::testing
