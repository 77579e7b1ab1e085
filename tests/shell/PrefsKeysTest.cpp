// Markers, best values and accumulated totals over the real store.
#include "ShellFixture.h"
#include "shell/SavedState.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

// The scene is empty and Boot gets no scene name: the tests need only the engine's preferences
// store.
class PrefsKeysTest : public ShellFixture {
  protected:
    void SetUp() override {
        WriteProject({"Garage"}, "Garage");
        WriteAsset("scenes/Garage.json", R"({ "objects": [] })");
        Boot();
    }
};

TEST_F(PrefsKeysTest, OnlyThreeReadsAsSet) {
    // The neighbours 2 and 4 and the negative -3 show that a marker is an exact match with 3, not
    // a threshold or any value other than zero.
    const std::pair<int, bool> cases[] = {{3, true},  {0, false}, {1, false},
                                          {2, false}, {4, false}, {-3, false}};
    for (auto [stored, yes] : cases) {
        prefs->SetInt("CaseAccess", stored);
        EXPECT_EQ(ReadMarker(*prefs, "CaseAccess"), yes) << stored;
    }
    // A key that was never written reads as not set.
    EXPECT_FALSE(ReadMarker(*prefs, "Car7"));
    WriteMarker(*prefs, "Car7", true);
    EXPECT_EQ(prefs->GetInt("Car7"), SetMarker);
}

TEST_F(PrefsKeysTest, BestValuesOnlyRiseAndZeroLeavesNoKey) {
    const std::string key = ComposeKey(StringConstants::CarierMissionResultKey, 0, 1);
    // A missing key counts as 0, and 0 does not beat 0, so nothing is written and the key stays
    // absent.
    EXPECT_FALSE(WriteIfBetter(*prefs, key, 0));
    EXPECT_FALSE(prefs->HasKey(key));
    EXPECT_TRUE(WriteIfBetter(*prefs, key, 2));
    // An equal value is no improvement; only a strictly greater one is stored.
    EXPECT_FALSE(WriteIfBetter(*prefs, key, 2));
    EXPECT_FALSE(WriteIfBetter(*prefs, key, 1));
    EXPECT_TRUE(WriteIfBetter(*prefs, key, 3));
    EXPECT_EQ(prefs->GetInt(key), 3);
}

TEST_F(PrefsKeysTest, DistancesAccumulateFromZero) {
    EXPECT_FLOAT_EQ(AccumulateFloat(*prefs, StringConstants::DriftCounter, 1.5f), 1.5f);
    // Each call returns the new total: 0 + 1.5 = 1.5, then 1.5 + 2.0 = 3.5.
    EXPECT_FLOAT_EQ(AccumulateFloat(*prefs, StringConstants::DriftCounter, 2.0f), 3.5f);
    // Pins the literal name in the store. Totals saved under it would no longer be found if the
    // constant changed.
    EXPECT_TRUE(prefs->HasKey("FriftCount"));
}

}  // namespace
}  // namespace cardrive::testing
