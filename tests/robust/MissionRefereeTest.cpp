// The soak's referee on the first career mission, played for real: parked in the bay it is won,
// rolled into a cone it is lost, and the referee finds nothing wrong. Each broken promise, made
// by changing the store behind the mission's back (a reward paid twice, a loss that pays or
// stores stars, money out of nowhere) or by a try that never ends, must be named; a referee
// that waved these through would leave the soak green however missions paid.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <random>
#include <sstream>
#include <string>

#include "CarCommands.h"
#include "GameEngine.h"
#include "MissionPlay.h"
#include "ScriptRunner.h"
#include "career/AbstractMissionRoot.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferencesStore.h"

namespace cardrive::testing {
namespace {

using soak::Aim;

struct Case {
    const char* name;
    Aim aim;
    bool takeAim;  // false: the car stays at the mission's start
    int extraMoney;
    int storedStars;    // written behind the mission's back when not 0
    const char* fault;  // in the referee's answer; empty for none
};

class MissionRefereeTest : public ::testing::TestWithParam<Case> {
  protected:
    MissionRefereeTest() {
        _dir = std::filesystem::temp_directory_path() /
               ("cardrive-referee-" + std::to_string(std::random_device{}()));
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _dir.string();
        options.probeUrl = "";
        _engine = std::make_unique<GameEngine>(options);
    }
    ~MissionRefereeTest() override {
        _engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void Play(const std::string& text) {
        std::istringstream script(text);
        std::ostringstream out, err;
        app::ScriptHost host;
        host.out = &out;
        host.err = &err;
        ASSERT_EQ(app::RunScript(_engine->world(), script, "referee", host), app::ScriptPassed)
            << err.str();
    }

    std::filesystem::path _dir;
    std::unique_ptr<GameEngine> _engine;
};

TEST_P(MissionRefereeTest, NamesEachBrokenPromiseOfAMission) {
    const Case& c = GetParam();
    ASSERT_TRUE(_engine->IsReady() && _engine->LoadStartScene());
    Play(R"(until-scene Garage 20
wait 1
click-label Career
click-label 1
until-scene Carier 30
wait 1
click-label Skip
frames 2
)");
    platform::World& world = _engine->world();
    platform::PreferencesStore& prefs = _engine->prefs();
    const soak::MissionView seen = soak::SeeMissions(world);
    ASSERT_NE(seen.running, nullptr);
    ASSERT_EQ(seen.kind, "career");
    const std::string starsKey = seen.running->missionKey();
    platform::VehicleController* car = app::PlayerCar(world);
    platform::PlayerInput* input = platform::PlayerInput::Of(world);
    ASSERT_TRUE(car && input);

    soak::MissionReferee referee;
    referee.Before(world, prefs, c.aim, "Carier");
    if (c.takeAim) {
        ASSERT_TRUE(soak::TakeAim(world, *car, *input, seen, c.aim, 0));
    }
    Play("wait 5\n");
    if (c.extraMoney) prefs.SetInt("Money", prefs.GetInt("Money", 3000) + c.extraMoney);
    if (c.storedStars) prefs.SetInt(starsKey, c.storedStars);
    const std::string answer = referee.After(world, prefs, "Carier");

    if (*c.fault == '\0') {
        EXPECT_EQ(answer, "");
    } else {
        EXPECT_NE(answer.find(c.fault), std::string::npos) << answer;
    }
}

INSTANTIATE_TEST_SUITE_P(
    FirstCareerMission, MissionRefereeTest,
    ::testing::Values(Case{"HonestWin", Aim::Win, true, 0, 0, ""},
                      Case{"WinPaidTwice", Aim::Win, true, 200, 0, "its reward is 200"},
                      Case{"HonestLoss", Aim::Lose, true, 0, 0, ""},
                      Case{"LossThatPays", Aim::Lose, true, 50, 0, "lost and changed the money"},
                      Case{"LossThatStoresStars", Aim::Lose, true, 0, 3,
                           "lost and changed the stars"},
                      Case{"WinThatNeverComes", Aim::Win, false, 0, 0, "came to no outcome"},
                      Case{"MoneyWithoutAWin", Aim::None, false, 100, 0, "without a win"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace cardrive::testing
