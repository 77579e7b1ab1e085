/*
 * Checks how the city turns driving into stored kilometres, coins, an on-screen counter and slow
 * motion. The fixture boots one gliding car with the counter, its panel and the money converter,
 * then plays the part of the car: it announces each change of style and holds the speed while
 * frames run. Distances can therefore be worked out as speed times time, less the first second of
 * a style, which does not count. Results are read back from the preferences, the wallet and the
 * scene.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "city/CityFixture.h"
#include "city/CounterUI.h"
#include "city/DistanceCounter.h"
#include "platform/physics/Rigidbody.h"
#include "platform/prefs/PreferencesStore.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

using platform::TypeOfRace;

const char* const kSummary = R"({ "name": "Summary", "id": "summary", "components": [
    { "type": "Text", "text": "" },
    { "type": "ScoreConverterUI", "_amountText": "#summary:Text", "_removeWhenPlayed": false } ] })";

// A car without wheels that glides without gravity at the speed a test gives it, over a
// ground 3 units below; the counter, its panel and the converter of a city.
const char* const kCity =
    R"({ "name": "Car", "id": "car", "tag": "Player", "transform": { "position": [0, 3, 0] },
    "components": [ { "type": "Rigidbody", "mass": 1000, "useGravity": false },
                    { "type": "VehicleController" } ] },
  { "name": "Ground", "transform": { "position": [0, -0.5, 0] },
    "components": [ { "type": "BoxCollider", "size": [4000, 1, 4000] } ] },
  { "name": "Hud", "components": [ { "type": "CounterUI", "_score": "#score:Text", "_label": "#label:Text", "_panel": "#panel" } ],
    "children": [ { "name": "Panel", "id": "panel", "active": false, "children": [
        { "name": "Label", "id": "label", "components": [ { "type": "Text", "text": "" } ] },
        { "name": "Score", "id": "score", "components": [ { "type": "Text", "text": "" } ] } ] } ] },
  { "name": "Converter", "id": "converter", "components": [
      { "type": "ScoreConverterToMoney", "_money": "#flow:MoneyService", "_visuals": "template:summary" } ] },
  { "name": "Counter", "components": [
      { "type": "DistanceCounter", "_counterUi": "#Hud:CounterUI", "_converter": "#converter:ScoreConverterToMoney" } ] })";

class DistanceCounterTest : public CityFixture {
  protected:
    void SetUp() override {
        std::string city = kCity;
        // The hud's id is its name here.
        city.replace(city.find("\"name\": \"Hud\""), 13, "\"name\": \"Hud\", \"id\": \"Hud\"");
        StartCity(city, {{"summary", kSummary}});
        // The test plays the car's styles itself: the car's own tests would undo them.
        Car().SetEnabled(false);
        // Hands over the car by hand, which also starts the count for plain driving; tests that
        // never call Style rely on it.
        Counter().OnGettingCar(&Car());
    }
    platform::VehicleController& Car() {
        return *Find("Car")->GetComponent<platform::VehicleController>();
    }
    DistanceCounter& Counter() { return *world->FindObjectOfType<DistanceCounter>(); }
    // Metres per second are km/h divided by 3.6, so 72 becomes 20. The value takes effect in the
    // next call of Seconds.
    void SetSpeedKmh(float kmh) { _speed = kmh / 3.6f; }
    // Frames at the given rate, the car held at its speed.
    void Seconds(double s, float fps = 60.0f) {
        auto* body = Find("Car")->GetComponent<platform::Rigidbody>();
        for (int i = 0; i < static_cast<int>(s * fps + 0.5); ++i) {
            // Set again before every frame, so whatever physics did to the velocity in the last
            // step does not add up and the distance stays speed times time.
            body->SetVelocity(glm::vec3(0, 0, _speed));
            world->RunFrame(1.0f / fps);
        }
    }
    float _speed = 0.0f;
    // What the car would raise from its physics step.
    void Style(TypeOfRace type) {
        Car()._raceType = type;
        Counter().OnStateChanged(type);
    }
    // Totals are in kilometres, so 40 m reads as 0.040. A key never written reads as 0.
    float Stored(const std::string& key) { return prefs->GetFloat(key, 0.0f); }
    bool PanelShown() { return Find("Hud/Panel")->activeSelf(); }
    int Summaries() { return CountRoots("Summary"); }
};

TEST_F(DistanceCounterTest, DrivingCountsTheDistanceTravelledAfterTheFirstSecond) {
    SetSpeedKmh(72.0f);  // 20 m/s
    Seconds(3.0);
    // Two seconds counted at 20 m/s: 40 m.
    EXPECT_NEAR(Stored(StringConstants::DriveCounter), 0.040, 0.0015);
    EXPECT_EQ(Balance(), 3000) << "driving on the ground pays nothing";
    EXPECT_FALSE(PanelShown());
}

TEST_F(DistanceCounterTest, ADriftPaysACoinAMetreAndShowsItsTotalWhenItEnds) {
    SetSpeedKmh(36.0f);  // 10 m/s
    Style(TypeOfRace::Drift);
    EXPECT_EQ(TextAt("Hud/Panel/Label"), "Drift");
    Seconds(0.9);
    EXPECT_FALSE(PanelShown()) << "nothing shows in a style's first second";
    Seconds(2.1);
    EXPECT_TRUE(PanelShown());
    // Two seconds of drift at 10 m/s.
    EXPECT_NEAR(Stored(StringConstants::DriftCounter), 0.020, 0.0011);
    EXPECT_NEAR(Balance() - 3000, 20, 1);
    EXPECT_NEAR(std::stoi(TextAt("Hud/Panel/Score")), 20, 1) << "the counter shows metres";
    // Read while the drift is still running, so the summary shown afterwards has to agree with
    // coins already in the wallet.
    const int paid = Balance() - 3000;
    Style(TypeOfRace::Drive);
    EXPECT_FALSE(PanelShown());
    ASSERT_EQ(Summaries(), 1);
    EXPECT_EQ(TextAt("Summary"), std::to_string(paid)) << "the summary shows what the drift paid";
}

TEST_F(DistanceCounterTest, ADriftShorterThanASecondCountsAndPaysNothingAndShowsNoSummary) {
    // At 80 km/h, 0.9 seconds cover about 20 m, enough to show up clearly if the first second were
    // counted.
    SetSpeedKmh(80.0f);
    Style(TypeOfRace::Drift);
    Seconds(0.9);
    Style(TypeOfRace::Drive);
    EXPECT_EQ(Stored(StringConstants::DriftCounter), 0.0f);
    EXPECT_EQ(Balance(), 3000);
    EXPECT_EQ(Summaries(), 0);
}

// At 2.78 m/s a frame covers about 0.046 m. Cutting each frame's share down to whole coins would
// pay nothing at all, so the fraction has to carry over between frames.
TEST_F(DistanceCounterTest, SlowDriftsStillPayForEveryWholeMetre) {
    SetSpeedKmh(10.0f);  // under 3 m/s: far less than a metre a frame
    Style(TypeOfRace::Drift);
    Seconds(11.0);
    // Ten seconds at 2.78 m/s: 27 whole metres, none lost to truncation within a frame.
    EXPECT_NEAR(Balance() - 3000, 27, 1);
}

TEST_F(DistanceCounterTest, ACarStandingStillCountsAndPaysNothing) {
    SetSpeedKmh(0.0f);
    Style(TypeOfRace::Drift);
    // Three seconds go well past the uncounted first one, so the zeros come from the lack of
    // movement and not from a short style.
    Seconds(3.0);
    EXPECT_EQ(Stored(StringConstants::DriftCounter), 0.0f);
    EXPECT_EQ(Balance(), 3000);
}

TEST_F(DistanceCounterTest, JumpThenDriftInOneStepEndsAsADriftAtFullTime) {
    SetSpeedKmh(50.0f);
    // Stands in for slow motion already under way. No frame runs between the two styles, so the
    // drift must clear both the time scale and the jump's routines by itself.
    world->time().timeScale = 0.2f;
    Style(TypeOfRace::Jump);
    Style(TypeOfRace::Drift);
    EXPECT_EQ(TextAt("Hud/Panel/Label"), "Drift");
    EXPECT_EQ(world->time().timeScale, 1.0f);
    EXPECT_EQ(Counter().enumerator.size(), 2u) << "the drift's count and conversion only";
}

TEST_F(DistanceCounterTest, AJumpHighAboveTheGroundSlowsTimeForTwoRealSecondsAndLandingEndsIt) {
    SetSpeedKmh(50.0f);
    Style(TypeOfRace::Jump);  // the ground is 3 units below: within reach, farther than 2
    Seconds(1.1);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.2f);
    // At scale 0.2 two real seconds are only 0.4 seconds of game time. A timer running on game
    // time would need ten real seconds and would still hold the slow motion here.
    Seconds(2.0);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1.0f) << "two seconds of real time";
    Style(TypeOfRace::Drive);
    Style(TypeOfRace::Jump);
    Seconds(1.1);
    EXPECT_FLOAT_EQ(world->time().timeScale, 0.2f);
    Style(TypeOfRace::Drive);
    EXPECT_FLOAT_EQ(world->time().timeScale, 1.0f) << "landing ends the slow motion at once";
}

// Near 9000 a float moves in steps of about 0.00098 km, or 0.98 m. Adding 0.67 m to the stored
// float each frame would round up to a full step and give about 9001.46 after 1500 counted frames,
// far outside the tolerance around the true 9001.
TEST_F(DistanceCounterTest, TotalsKeepGrowingAtThousandsOfKilometres) {
    prefs->SetFloat(StringConstants::DriveCounter, 9000.0f);
    SetSpeedKmh(144.0f);  // 40 m/s: 0.67 m a frame, below a float's step at 9000 km
    Seconds(26.0);
    EXPECT_NEAR(Stored(StringConstants::DriveCounter), 9001.0f, 0.01f);
}

TEST_F(DistanceCounterTest, ASecondCarReplacesTheFirstSoNothingIsCountedTwice) {
    SetSpeedKmh(72.0f);
    // SetUp has already handed over this car. If both counts ran on, the three seconds would store
    // 0.080 instead of 0.040.
    Counter().OnGettingCar(&Car());
    Seconds(3.0);
    EXPECT_NEAR(Stored(StringConstants::DriveCounter), 0.040, 0.0015);
    EXPECT_EQ(Counter().enumerator.size(), 1u);
}

class DistanceCounterFrameRate : public DistanceCounterTest,
                                 public ::testing::WithParamInterface<int> {};

// Four counted seconds at 25 m/s make 100 m at any frame rate. The 2% margin is 2 m, a little over
// two frames of travel at 30 fps, which leaves room for where the first second ends.
TEST_P(DistanceCounterFrameRate, TheSameDriveStoresTheSameDistance) {
    SetSpeedKmh(90.0f);  // 25 m/s
    Seconds(5.0, static_cast<float>(GetParam()));
    EXPECT_NEAR(Stored(StringConstants::DriveCounter), 0.100, 0.100 * 0.02);
}

// The generator names the cases "30fps", "60fps" and "120fps"; test names may hold only letters,
// digits and underscores, and must differ.
INSTANTIATE_TEST_SUITE_P(Fps, DistanceCounterFrameRate, ::testing::Values(30, 60, 120),
                         [](const auto& info) { return std::to_string(info.param) + "fps"; });

}  // namespace
}  // namespace cardrive::testing
