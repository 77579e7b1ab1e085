// The career survives a restart of the game: a second run on the same data finds the stars,
// the reward money and the open missions of the first, and a slower win afterwards leaves the
// best result standing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

namespace cardrive::testing {
namespace {

class CareerRestartTest : public ::testing::Test {
  protected:
    CareerRestartTest() {
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() /
               ("cardrive-career-restart-" + std::to_string(rd()));
        std::filesystem::create_directories(_dir);
    }
    ~CareerRestartTest() override {
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // Plays a script headless on this test's data; the exit code of the game.
    int Play(const std::string& name, const std::string& text, bool fresh) {
        const auto script = _dir / name;
        std::ofstream(script) << text;
        const std::string command =
            std::string("SDL_AUDIODRIVER=dummy CARDRIVE_PROBE_URL= '") + CARDRIVE_BINARY +
            "' --assets '" + CARDRIVE_ASSETS_DIR + "' --headless --script '" + script.string() +
            "' --data-dir '" + (_dir / "data").string() + "'" + (fresh ? " --fresh-data" : "") +
            " > '" + (_dir / "out.txt").string() + "' 2>&1";
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string Output() const {
        std::ifstream in(_dir / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

  private:
    std::filesystem::path _dir;
};

// Mission 1 of chapter 1, entered from the career screen, parked at once or after a wait.
std::string ParkFirstMission(double secondsBeforeParking, const std::string& onTheWinPanel = "") {
    return "until-scene Garage 10\nwait 1\nclick-label Career\nclick-label 1\n"
           "until-scene Carier 10\nwait 1\nclick-label Skip\nframes 2\nwait " +
           std::to_string(secondsBeforeParking) +
           "\nteleport-to Carier0_0/Bay/Car\nwait 5\nexpect-active WinPanel\n" + onTheWinPanel +
           "click WinPanel/Panel/Back\nuntil-scene Garage 10\n";
}

TEST_F(CareerRestartTest, StarsMoneyAndOpenMissionsAreKeptAndTheBestResultStands) {
    ASSERT_EQ(
        Play("win.script", ParkFirstMission(0) + "expect-pref-int CarierMissionResult00 3\n", true),
        0)
        << Output();
    // After the restart: three star marks on the first button, the chapter's total, the reward.
    const std::string check = R"(until-scene Garage 10
wait 1
expect-pref-int CarierMissionResult00 3
expect-pref-int Money 3200
click-label Career
expect-text CareerScreen/ChapterPage[0]/Stars "3/30"
expect-active CareerScreen/ChapterPage[0]/Buttons/MissionButton[0]/Star3
expect-interactable CareerScreen/ChapterPage[0]/Buttons/MissionButton[1]
expect-active CareerScreen/ChapterPage[0]/Buttons/MissionButton[2]/Lock
)";
    ASSERT_EQ(Play("check.script", check, false), 0) << Output();
    // A slow second win earns fewer stars and its reward again; the stored best stays 3.
    ASSERT_EQ(Play("slow.script",
                   ParkFirstMission(30,
                                    "expect-active WinPanel/Panel/Star2\n"
                                    "expect-inactive WinPanel/Panel/Star3\n") +
                       "expect-pref-int CarierMissionResult00 3\n"
                       "expect-pref-int Money 3400\n",
                   false),
              0)
        << Output();
}

}  // namespace
}  // namespace cardrive::testing
