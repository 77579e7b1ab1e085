// The content check's career rules, on a small career with one fault each.
#include "career/CareerFixture.h"
#include "platform/data/ContentCheck.h"

namespace cardrive::testing {
namespace {

class CareerContentRulesTest : public CareerFixture {
  protected:
    // The report's errors, one a line.
    std::string Check() {
        // Booting first writes the catalog and creates the type registry that the check needs,
        // including the test-only BothWays component named in the mission template.
        Boot();
        std::string errors;
        for (const std::string& e :
             platform::CheckContent((Root() / "assets").string(), game->types()).errors)
            errors += e + "\n";
        return errors;
    }
    // A garage with a selection screen offering these chapters (missions counts).
    void Offer(const std::vector<int>& chapters) {
        // Offer({2, 1}) yields two records, with counts 2 and 1; a record's place in the list is
        // its chapter number. The empty test puts a comma before every record but the first.
        std::string info;
        for (int count : chapters)
            info += (info.empty() ? "" : ", ") +
                    ("{ \"_missionsCount\": " + std::to_string(count) + " }");
        // Replaces the Garage scene the fixture wrote. The added text starts with a comma because
        // CareerScene() pastes it straight after its last object.
        WriteAsset("scenes/Garage.json", CareerScene(R"(,
  { "name": "Career", "components": [ { "type": "MissionCarierSelecter", "_chapterInfo": [)" +
                                                     info + "] } ] }"));
    }
    // Every added key points at the same mission template, so only the key itself can disagree
    // with the career.
    void Catalogue(const std::string& key) { catalog.emplace_back(key, "templates/mission.json"); }
};

TEST_F(CareerContentRulesTest, TheTestCareerIsClean) {
    // The fixture's catalog holds one mission, Carier0_0, so one chapter with one mission matches
    // it exactly.
    Offer({1});
    EXPECT_EQ(Check(), "");
}

// One broken service list: the name becomes the test's suffix, so it must be unique and a valid
// identifier, and the message is a part of the expected error.
struct TemplateFault {
    const char* name;
    std::string services;
    const char* message;
};

class MissionTemplateFaultTest : public CareerContentRulesTest,
                                 public ::testing::WithParamInterface<TemplateFault> {};

TEST_P(MissionTemplateFaultTest, IsNamedWithTheTemplate) {
    WriteAsset("templates/mission.json", MissionTemplate(GetParam().services));
    const std::string report = Check();
    EXPECT_NE(report.find("mission template 'Carier0_0'"), std::string::npos) << report;
    EXPECT_NE(report.find(GetParam().message), std::string::npos) << report;
}

// Each list breaks one rule. The last three keep ParkingTimer, so a missing win listener is not
// their fault; the third drops the clock from the list while StarScore in the template still
// points at it.
INSTANTIATE_TEST_SUITE_P(
    Faults, MissionTemplateFaultTest,
    ::testing::Values(
        TemplateFault{"NoWinListener",
                      R"("#cone:CollisionProps", "#clock:Timer", "#stars:StarScore")",
                      "lists no win listener"},
        TemplateFault{"ClockWithoutStars", R"("#parking:ParkingTimer", "#clock:Timer")",
                      "lists the clock '#clock:Timer' without a StarScore bound to it"},
        TemplateFault{"StarsOfAClockNotListed", R"("#parking:ParkingTimer", "#stars:StarScore")",
                      "StarScore._timer '#clock:Timer' is not a Timer listed"},
        TemplateFault{"AServiceThatIsNotThere", R"("#parking:ParkingTimer", "#nothing:Timer")",
                      "lists the service '#nothing:Timer', which is not a component"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CareerContentRulesTest, ReversedStarLimitsAreNamed) {
    std::string text = MissionTemplate();
    // 19 is the length of the text being replaced. Were the template spelled differently, find()
    // would return npos and replace() would throw instead of leaving the limits unchanged.
    text.replace(text.find("\"ThreeStarLimit\": 2"), 19, "\"ThreeStarLimit\": 9");
    WriteAsset("templates/mission.json", text);
    EXPECT_NE(Check().find("ThreeStarLimit (9) must be below TwoStarLimit (4)"), std::string::npos);
}

TEST_F(CareerContentRulesTest, ChapterRecordsAndCataloguedMissionsAgree) {
    // Carier1_0 is the one mission of chapter 1, so it agrees with the records; Carier2_0 is there
    // to be left over.
    Catalogue("Carier1_0");
    Catalogue("Carier2_0");
    Offer({2, 1});  // wants Carier0_1, has no chapter 2
    const std::string report = Check();
    EXPECT_NE(report.find("chapter 0 has 2 missions but 'Carier0_1' is not in assets/catalog.json"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("'Carier2_0' is in no chapter of the career selection"),
              std::string::npos)
        << report;
}

// A value of the wrong kind is the loader's error, with its place; the career rule reads it as
// absent and goes on through every file instead of stopping at the first.
TEST_F(CareerContentRulesTest, ValuesOfTheWrongKindDoNotStopTheRule) {
    std::string mission = MissionTemplate();
    mission.replace(mission.find("\"ThreeStarLimit\": 2"), 19, "\"ThreeStarLimit\": \"2\"");
    mission.replace(mission.find("\"id\": \"wall\""), 12, "\"id\": 5");
    WriteAsset("templates/mission.json", mission);
    // The unreadable component type stands before the selection screen, so the rule has to get
    // past it. The unreadable count must still hold place 0: the second record then stays chapter
    // 1 and asks for Carier1_0, not Carier0_0.
    WriteAsset("scenes/Garage.json", CareerScene(R"(,
  { "name": "Career", "components": [ { "type": 5 }, { "type": "MissionCarierSelecter",
      "_chapterInfo": [ { "_missionsCount": "one" }, { "_missionsCount": 2 } ] } ] })"));
    const std::string report = Check();
    EXPECT_EQ(report.find("'career missions and chapters' stopped"), std::string::npos) << report;
    EXPECT_NE(report.find("chapter 1 has 2 missions but 'Carier1_0' is not in"), std::string::npos)
        << report;
    EXPECT_NE(report.find("catalog.json:1:"), std::string::npos)
        << "the mission in no chapter is named where the catalog lists it\n"
        << report;
    EXPECT_NE(report.find("templates/mission.json:"), std::string::npos) << report;
}

TEST_F(CareerContentRulesTest, ResultKeysThatWouldMeetAreNamed) {
    // The stored key joins chapter and mission number without a separator: 1 and 12 give 112, and
    // so do 11 and 2.
    Catalogue("Carier1_12");
    Catalogue("Carier11_2");
    const std::string report = Check();
    EXPECT_NE(report.find("stored key 'CarierMissionResult112' would hold the result of both "
                          "'Carier1_12' and 'Carier11_2'"),
              std::string::npos)
        << report;
}

}  // namespace
}  // namespace cardrive::testing
