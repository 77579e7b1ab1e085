/*
 * Feeds scores to a converter in a small city and checks the wallet balance, the stored money and
 * the summaries on show. ConvertDistanceToMoney pays each score at once and adds it to amount;
 * StopConverting puts that amount in a new Summary root and sets it back to zero. The expected
 * balances build on the 3000 the wallet starts with, so scores of 5 and 7 give 3012.
 */
#include <gtest/gtest.h>

#include "city/CityFixture.h"
#include "city/ScoreConverterToMoney.h"
#include "platform/prefs/PreferencesStore.h"

namespace cardrive::testing {
namespace {

// The summary plays a half-second pop and, as shipped, removes itself when it has played.
const char* const kSummary = R"({ "name": "Summary", "components": [
    { "type": "Text", "text": "" },
    { "type": "Animation", "defaultClip": "Pop", "playAutomatically": false,
      "clips": [ { "name": "Pop", "loop": false, "animateScale": true,
                   "keyframes": [ { "time": 0, "scale": [0, 0, 0] }, { "time": 0.5, "scale": [1, 1, 1] } ] } ] },
    { "type": "ScoreConverterUI", "_amountText": "#summary:Text", "_animation": "#summary:Animation" } ],
  "id": "summary" })";

// The name after "template:" must match the one SetUp passes along with kSummary.
const char* const kConverter = R"({ "name": "Converter", "components": [
    { "type": "ScoreConverterToMoney", "_money": "#flow:MoneyService", "_visuals": "template:summary" } ] })";

class ScoreConverterTest : public CityFixture {
  protected:
    void SetUp() override { StartCity(kConverter, {{"summary", kSummary}}); }
    ScoreConverterToMoney& Converter() { return *world->FindObjectOfType<ScoreConverterToMoney>(); }
    // Texts come in the order of the world's roots, so an earlier summary reads first. A root
    // named Summary must carry a Text, as the pointer is used unchecked.
    std::vector<std::string> SummaryTexts() const {
        std::vector<std::string> texts;
        for (const platform::GameObject* root : world->Roots()) {
            if (root->name() == "Summary")
                texts.push_back(root->GetComponent<platform::Text>()->text());
        }
        return texts;
    }
};

TEST_F(ScoreConverterTest, EveryScoreIsPaidAtOnceAndTheTotalShownWhenTheDriftEnds) {
    Converter().ConvertDistanceToMoney(5);
    Converter().ConvertDistanceToMoney(7);
    EXPECT_EQ(Balance(), 3012);
    EXPECT_EQ(prefs->GetInt("Money", -1), 3012) << "each score is stored with the balance";
    EXPECT_EQ(Converter().amount, 12);
    Converter().StopConverting();
    EXPECT_EQ(Converter().amount, 0);
    EXPECT_EQ(SummaryTexts(), std::vector<std::string>{"12"});
    EXPECT_EQ(Balance(), 3012) << "the summary only reports";
}

TEST_F(ScoreConverterTest, AScoreOfZeroStillRewritesTheBalanceAndLeavesTheTotal) {
    prefs->SetInt("Money", 1);  // differs from the wallet's balance until the wallet writes
    Converter().ConvertDistanceToMoney(0);
    EXPECT_EQ(prefs->GetInt("Money", -1), 3000);
    EXPECT_EQ(TextAt("Ui/Money"), "3,000");
    EXPECT_EQ(Converter().amount, 0);
}

TEST_F(ScoreConverterTest, TwoStopsInARowShowTheTotalThenZero) {
    Converter().ConvertDistanceToMoney(3);
    Converter().StopConverting();
    Converter().StopConverting();
    // The second stop finds amount already reset and still shows a summary. The extra parentheses
    // keep the comma in the braces from splitting the macro's arguments.
    EXPECT_EQ(SummaryTexts(), (std::vector<std::string>{"3", "0"}));
}

TEST_F(ScoreConverterTest, ASummaryRemovesItselfWhenItsAnimationHasPlayed) {
    // No frame runs inside the loop, so no pop advances and all 20 summaries are still there to
    // count.
    for (int i = 0; i < 20; ++i) Converter().StopConverting();
    EXPECT_EQ(CountRoots("Summary"), 20);
    Frames(40);  // two thirds of a second: every pop has played
    EXPECT_EQ(CountRoots("Summary"), 0) << "a long drive leaves no summaries behind";
}

TEST_F(ScoreConverterTest, ARunningTotalSaturatesInsteadOfWrapping) {
    // Set directly to 47 below the int maximum, so adding 100 would overshoot by 53.
    Converter().amount = 2147483600;
    Converter().ConvertDistanceToMoney(100);
    EXPECT_EQ(Converter().amount, 2147483647);
}

}  // namespace
}  // namespace cardrive::testing
