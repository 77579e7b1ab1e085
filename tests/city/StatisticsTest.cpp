/*
 * Opens the statistics screen from a controller's rows and checks the tiles, the number format and
 * the way back to the menu. Start builds the city with or without a screen already in it, Open
 * asks the controller to show the stats, and Tiles reads back the captions and values. Start has
 * to come first, and a total must be stored before the Open that is meant to show it.
 */
#include <gtest/gtest.h>

#include "city/CityFixture.h"
#include "city/StatisticTilePrefab.h"
#include "city/StatisticUI.h"
#include "city/TopStatsController.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

const char* const kTile = R"({ "name": "Tile", "components": [
    { "type": "StatisticTilePrefab", "_description": "#caption:Text", "_values": "#value:Text" } ],
  "children": [
    { "name": "Caption", "id": "caption", "components": [ { "type": "Text", "text": "" } ] },
    { "name": "Value", "id": "value", "components": [ { "type": "Text", "text": "" } ] } ] })";

const char* const kScreen = R"({ "name": "Stats", "id": "stats", "components": [
    { "type": "StatisticUI", "_root": "#tiles", "_returnButton": "#back:Button", "_tilePrefab": "template:tile" } ],
  "children": [
    { "name": "Tiles", "id": "tiles" },
    { "name": "Back", "id": "back", "components": [ { "type": "Button" } ] } ] })";

// Rows Drive, Drift, an unknown type and Drive again; the menu comes back on return.
std::string Controller(const std::string& placedScreen) {
    // The text of placedScreen lands between two fields of the component, so it must be empty or a
    // whole field with its trailing comma.
    return std::string(R"({ "name": "Controller", "components": [
    { "type": "TopStatsController", "_prefab": "template:stats",)") +
           placedScreen + R"(
      "_descriptions": [ { "_description": "Driven", "_type": 1 }, { "_description": "Drifted", "_type": 0 },
                         { "_description": "Odd", "_type": 7 }, { "_description": "Again", "_type": 1 } ],
      "_objectsAfterReturn": ["#menu"] } ] },
  { "name": "Menu", "id": "menu", "active": false })";
}

class StatisticsTest : public CityFixture {
  protected:
    // With placed set, _sceneObject points at a screen in the scene; otherwise the field is left
    // out and the screen comes from the template. The template is registered either way, so a
    // needless copy would show up as a second Stats root.
    void Start(bool placed) {
        std::string objects = Controller(placed ? R"( "_sceneObject": "#stats:StatisticUI",)" : "");
        if (placed) {
            std::string screen = kScreen;
            // The controller's text ends without a comma, so one is added here before the next
            // object.
            objects += ",\n" + screen;
        }
        StartCity(objects, {{"tile", kTile}, {"stats", kScreen}});
    }
    void Open() { world->FindObjectOfType<TopStatsController>()->SpawnStats(); }
    StatisticUI* Screen() { return world->FindObjectOfType<StatisticUI>(); }
    // "caption=value" of each shown tile, in order.
    std::vector<std::string> Tiles() {
        std::vector<std::string> out;
        std::vector<StatisticTilePrefab*> tiles;
        // Needs a screen in the world, since the result of Screen is used unchecked.
        Screen()->gameObject().GetComponentsInChildren(tiles);
        for (auto* tile : tiles)
            out.push_back(tile->_description->text() + "=" + tile->_values->text());
        return out;
    }
};

TEST_F(StatisticsTest, WithNothingStoredEveryTileShowsZeroInTheOrderOfTheRows) {
    Start(false);
    Open();
    EXPECT_EQ(Tiles(), (std::vector<std::string>{"Driven=0", "Drifted=0", "Odd=0", "Again=0"}));
}

TEST_F(StatisticsTest, TotalsShowAsStoredToSevenSignificantDigits) {
    Start(false);
    // Seven significant digits leave two decimals here: 12345.678 shows as 12345.68.
    prefs->SetFloat(StringConstants::DriveCounter, 12345.678f);
    prefs->SetFloat(StringConstants::DriftCounter, 0.25f);
    prefs->SetFloat("ERROR", 99.0f);  // an unknown row reads this key, which nothing writes
    Open();
    EXPECT_EQ(Tiles(), (std::vector<std::string>{"Driven=12345.68", "Drifted=0.25", "Odd=99",
                                                 "Again=12345.68"}));
}

TEST_F(StatisticsTest, ReturnDestroysTheScreenAndBringsTheMenuBack) {
    Start(false);
    Open();
    Screen()->_returnButton->onClick.Invoke();
    // Returns a second time before a frame has run, so the screen must still be found here and the
    // repeat must not spoil the outcome.
    Screen()->Return();
    Frames(1);
    EXPECT_TRUE(Find("Menu")->activeSelf());
    EXPECT_EQ(Screen(), nullptr);
}

TEST_F(StatisticsTest, APlacedScreenOpenedAgainReplacesItsTilesAndItsReturnListener) {
    Start(true);
    Open();
    // Changed between the two openings, so the tiles must show 2.5 and not the 0 of the first.
    prefs->SetFloat(StringConstants::DriveCounter, 2.5f);
    Open();
    Frames(1);
    EXPECT_EQ(Tiles(), (std::vector<std::string>{"Driven=2.5", "Drifted=0", "Odd=0", "Again=2.5"}));
    // A count of 2 would mean that the second opening added its listener beside the first.
    EXPECT_EQ(Screen()->_returnButton->onClick.ListenerCount(), 1u);
    EXPECT_EQ(CountRoots("Stats"), 1) << "the placed screen is used, not a new copy";
}

TEST(StatisticTileFormat, SevenSignificantDigitsWithoutGrouping) {
    struct Case {
        float value;
        const char* shown;
    };
    // 1234567 just fits in seven digits. 12345678 has eight, so it is rounded to 1.234568 and
    // takes an exponent.
    for (const Case& c :
         {Case{0.0f, "0"}, Case{1234567.0f, "1234567"}, Case{12345678.0f, "1.234568e+07"},
          Case{0.1f, "0.1"}, Case{-3.5f, "-3.5"}}) {
        EXPECT_EQ(StatisticTilePrefab::FormatValue(c.value), c.shown) << c.value;
    }
}

}  // namespace
}  // namespace cardrive::testing
