// Purchases survive a restart of the game: the shipped scenarios buy, a second run of the game
// on the same data finds every purchase stored and worn.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace cardrive::testing {
namespace {

// Each test gets a folder of its own for scripts, save data and output. Both runs inside one test
// share it, which is how the second run finds what the first one stored.
class GarageRestartTest : public ::testing::Test {
  protected:
    GarageRestartTest() {
        std::random_device rd;
        // The random suffix keeps test processes running side by side out of each other's data.
        _dir =
            std::filesystem::temp_directory_path() / ("cardrive-restart-" + std::to_string(rd()));
        std::filesystem::create_directories(_dir);
    }
    ~GarageRestartTest() override {
        // The error_code overload reports a failed removal instead of throwing, and a throw out of
        // a destructor would end the test process.
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // Plays a script headless on this test's data; the exit code of the game.
    int Play(const std::string& script, bool fresh) {
        // The quotes keep a path with spaces as one argument. The second redirection must follow
        // the first so that errors land in the same file, which each run overwrites.
        const std::string command =
            std::string("SDL_AUDIODRIVER=dummy CARDRIVE_PROBE_URL= '") + CARDRIVE_BINARY +
            "' --assets '" + CARDRIVE_ASSETS_DIR + "' --headless --script '" + script +
            "' --data-dir '" + (_dir / "data").string() + "'" + (fresh ? " --fresh-data" : "") +
            " > '" + (_dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        // std::system returns a wait status, so the exit code has to be unpacked. An abnormal end
        // gives -1, which can't pass for the 0 of success.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream in(_dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string Write(const std::string& name, const std::string& text) {
        const auto path = _dir / name;
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the game opens it.
        std::ofstream(path) << text;
        return path.string();
    }

  private:
    std::filesystem::path _dir;
};

TEST_F(GarageRestartTest, EveryPurchaseIsKeptAfterARestart) {
    const std::string buy = Write("buy.script", R"(
until-scene Garage 10
wait 1
click-label "Rims"
click ItemShop/Panel/Items/ItemButton[1]
click ItemShop/Panel/Buy
wait 1
click-label "Material"
click ItemShop/Panel/Items/ItemButton[2]
click ItemShop/Panel/Buy
rewarded complete
click-label "Paint"
color ColorShop/Panel/Picker 0.2 0.4 0.9 1
click ColorShop/Panel/Buy
click-label "Glass"
slider ColorShop/Panel/Alpha 0.35
click ColorShop/Panel/Buy
click-label "Neon"
click ColorShop/Panel/NeonOff
click-label "Back"
)");
    // A failed first run stops the test here, because the second would look for purchases that
    // were not made.
    ASSERT_EQ(Play(buy, true), 0) << Output();
    // The values mirror the first script: paint 0.2 and 0.9 return as BodyTune0r and BodyTune0b,
    // the slider's 0.35 as GlassTune0a, and NeonOff as a NeonTune0a of 0.
    const std::string check = Write("check.script", R"(
until-scene Garage 10
wait 1
expect-pref-int CurrentCarIndex 0
expect-pref-int RingTuneIndex01 3
expect-pref-int RingTuneIndex0 1
expect-pref-int MaterialTuneIndex02 3
expect-pref-int MaterialTuneIndex0 2
expect-pref-float BodyTune0r 0.2
expect-pref-float BodyTune0b 0.9
expect-pref-float GlassTune0a 0.35
expect-pref-float NeonTune0a 0
expect-pref-int Money 1200
expect-text Canvas/Money 1,200
expect-active Car_0/Wheels/Wheel_RR/RimSport
click-label "Rims"
click ItemShop/Panel/Items/ItemButton[1]
expect-active ItemShop/Panel/Applied
click-label "Back"
click-label "Material"
click ItemShop/Panel/Items/ItemButton[2]
expect-active ItemShop/Panel/Applied
)");
    // Passing false leaves out --fresh-data, so this run starts from the data the first one left.
    EXPECT_EQ(Play(check, false), 0) << Output();
}

}  // namespace
}  // namespace cardrive::testing
