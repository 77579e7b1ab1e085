// The content check names every screen over a driving car that would leave its controls free: a
// loading overlay of a driving scene, a mission result panel or a dialog, without BlocksDriving.
#include <gmock/gmock.h>

#include <functional>

#include "garage/GarageFixture.h"
#include "platform/data/ContentCheck.h"

namespace cardrive::testing {
namespace {

// Removes BlocksDriving from chosen screens, runs the content check on the asset folder and looks
// for one sentence per uncovered screen. Uncover() writes its change back to the file, so it has
// to run before Check().
class DrivingCoverRulesTest : public GarageFixture {
  public:
    using GarageFixture::ReadJson;
    using GarageFixture::WriteJson;
    // Takes BlocksDriving off every object of the file for which `pick` holds.
    void Uncover(const std::string& file,
                 const std::function<bool(const nlohmann::ordered_json&)>& pick) {
        auto j = ReadJson(file);
        // A std::function, captured by reference, lets the lambda call itself by name.
        std::function<void(nlohmann::ordered_json&)> walk = [&](nlohmann::ordered_json& node) {
            if (!node.is_object()) return;
            if (pick(node) && node.contains("components")) {
                auto& components = node["components"];
                for (auto it = components.begin(); it != components.end();) {
                    // erase() already returns the following element, so the iterator moves on by
                    // itself only when nothing was removed; neighbouring matches are both taken
                    // out.
                    it = (*it)["type"] == "BlocksDriving" ? components.erase(it) : it + 1;
                }
            }
            // Scenes keep their top level under "objects" and nested objects under "children", so
            // one walk serves both kinds of file.
            for (const char* list : {"objects", "children"}) {
                if (node.contains(list))
                    for (auto& child : node[list]) walk(child);
            }
        };
        walk(j);
        WriteJson(file, j);
    }
    std::string Check() { return platform::CheckContent(AssetPath("").string(), types).Text(); }
};

auto Named(const char* name) {
    // The default "" covers nodes without a name, such as a scene's outermost object, which then
    // simply do not match.
    return [name](const nlohmann::ordered_json& o) { return o.value("name", "") == name; };
}

TEST_F(DrivingCoverRulesTest, TheShippedScreensAllCoverTheControls) {
    // Searches for the component's name alone, so unrelated errors do not fail this test.
    EXPECT_THAT(Check(), ::testing::Not(::testing::HasSubstr("BlocksDriving")));
}

TEST_F(DrivingCoverRulesTest, EachUncoveredScreenIsNamed) {
    Uncover("scenes/carier.json", Named("LoadingOverlay"));
    Uncover("scenes/city.json", Named("LoadingOverlay"));
    Uncover("templates/career/win_panel.json", Named("WinPanel"));
    Uncover("templates/city/mission_lose.json", Named("MissionResult"));
    Uncover("templates/ui/internet_popup.json", Named("InternetPopUp"));
    // The lose panel is left untouched as the counter-example for the last expectation.
    const std::string text = Check();
    for (const char* expected :
         {"the loading overlay 'overlay' of scene 'Carier' has no BlocksDriving",
          "the loading overlay 'overlay' of scene 'City' has no BlocksDriving",
          "the result panel 'career/win_panel' has no BlocksDriving",
          "the result panel 'city/mission_lose' has no BlocksDriving",
          "the dialog 'ui/internet_popup' has no BlocksDriving"}) {
        EXPECT_THAT(text, ::testing::HasSubstr(expected));
    }
    EXPECT_THAT(text, ::testing::Not(::testing::HasSubstr("'career/lose_panel' has no")))
        << "an untouched panel was named";
}

}  // namespace
}  // namespace cardrive::testing
