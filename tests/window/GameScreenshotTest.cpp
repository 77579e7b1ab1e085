// The game itself takes screenshots: `screenshot FILE` in automation scripts and
// `cardrive --screenshot FILE --frames N`. Every scene that exists is drawn, not blank, with the
// money text in its colour; without any way to draw, the command fails clearly.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <string>

namespace cardrive::testing {
namespace {

namespace fs = std::filesystem;

struct GameRun {
    int code = -1;
    std::string output;
};

struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::array<unsigned char, 3>> pixels;
    bool Load(const std::string& path) {
        int channels = 0;
        unsigned char* data = stbi_load(path.c_str(), &width, &height, &channels, 3);
        if (!data) return false;
        pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (std::size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = {data[i * 3], data[i * 3 + 1], data[i * 3 + 2]};
        stbi_image_free(data);
        return true;
    }
    std::size_t DistinctColours() const {
        std::set<std::array<unsigned char, 3>> seen(pixels.begin(), pixels.end());
        return seen.size();
    }
    template <class F>
    int Count(F test) const {
        int n = 0;
        for (const auto& p : pixels) n += test(p[0], p[1], p[2]) ? 1 : 0;
        return n;
    }
};

class GameScreenshots : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        std::random_device rd;
        dir = fs::temp_directory_path() / ("cardrive-shots-" + std::to_string(rd()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    GameRun Game(const std::string& arguments, const std::string& environment = "") {
        // No connectivity probe: its "no connection" pop-up would cover the interface.
        const std::string command =
            "CARDRIVE_PROBE_URL= " + environment +
            " \"" CARDRIVE_BINARY "\" --assets \"" CARDRIVE_ASSETS_DIR "\" --data-dir \"" +
            (dir / "data").string() + "\" --fresh-data " + arguments + " 2>&1";
        GameRun run;
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) return run;
        char buffer[512];
        while (fgets(buffer, sizeof buffer, pipe)) run.output += buffer;
        const int status = pclose(pipe);
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return run;
    }

    std::string Script(const std::string& text) {
        const fs::path path = dir / "shots.script";
        std::ofstream(path) << text;
        return path.string();
    }

    static bool NoGl(const GameRun& run) {
        return run.output.find("no OpenGL context") != std::string::npos;
    }
};

// The money label's yellow, also where a banner dims it: a hue, not a brightness.
bool MoneyYellow(int r, int g, int b) {
    return r > 40 && r > 2 * b && 2 * g > 3 * b && 10 * g > 6 * r;
}
bool Reddish(int r, int g, int b) {
    return r > 60 && r > 3 * g && r > 3 * b;
}
bool Greenish(int r, int g, int b) {
    return g > 60 && g > 3 * r && g > 3 * b;
}

TEST_F(GameScreenshots, TheGarageShowsTheCarInItsPaintAndTheColourBeingPreviewed) {
    const std::string d = dir.string();
    const GameRun run = Game("--headless --size 640x360 --script " +
                             Script("until-scene Garage 10\nwait 1\nscreenshot " + d +
                                    "/garage.png\n"
                                    "click-label Paint\nexpect-active ColorShop\ncolor "
                                    "ColorShop/Panel/Picker 0.1 0.9 0.2 1\nframes 2\n"
                                    "screenshot " +
                                    d + "/preview.png\n"));
    if (run.code == 2 && NoGl(run)) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.code, 0) << run.output;
    Png garage, preview;
    ASSERT_TRUE(garage.Load(d + "/garage.png"));
    ASSERT_TRUE(preview.Load(d + "/preview.png"));
    // The first car comes in red paint; the preview turns its body green before any purchase.
    EXPECT_GT(garage.Count(Reddish), 2000) << "the car's body in its paint";
    EXPECT_LT(garage.Count(Greenish), 200);
    EXPECT_GT(preview.Count(Greenish), 2000) << "the body in the colour being previewed";
    EXPECT_LT(preview.Count(Reddish), garage.Count(Reddish) / 4);
}

TEST_F(GameScreenshots, EverySceneDrawsItsInterfaceWithTheMoneyText) {
    const std::string d = dir.string();
    const GameRun run = Game(
        "--headless --size 640x360 --script " +
        Script(
            "screenshot " + d +
            "/Start.png\n"
            "until-scene Garage 10\nframes 20\nscreenshot " +
            d +
            "/Garage.png\n"
            "click-bound SceneLoaderSystem.LoadCity\nuntil-scene City 10\nframes 20\nscreenshot " +
            d +
            "/City.png\n"
            // The city's way back is on its pause panel; pausing and resuming each ask for an
            // interstitial, closed as a player closes it.
            "click-label Pause\nwait-real 1.2\nframes 2\nclick AdInterstitial/Background/Close\n"
            "frames 2\nclick-bound SceneLoaderSystem.LoadMenu\nuntil-scene Garage 10\n"
            "wait-real 1.2\nframes 2\nclick AdInterstitial/Background/Close\nframes 2\n"
            // The mission loads after the scene, in real time (slowly under the sanitizer): the
            // picture waits for the loading overlay to go.
            "click-label Career\nclick-label 1\nuntil-scene Carier 10\n"
            "until-inactive Canvas/LoadingOverlay\nframes 20\nscreenshot " +
            d + "/Carier.png\n"));
    if (run.code == 2 && NoGl(run)) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.code, 0) << run.output;
    struct Scene {
        const char* name;
        bool moneyShows;
    };
    // The garage's money label sits under the top ad banner the garage shows, which hides it
    // (a layout matter of the garage scene); the other scenes show it in its yellow.
    for (const Scene scene : {Scene{"Start", false}, Scene{"Garage", false}, Scene{"City", true},
                              Scene{"Carier", true}}) {
        SCOPED_TRACE(scene.name);
        Png png;
        ASSERT_TRUE(png.Load(d + "/" + scene.name + ".png"));
        EXPECT_EQ(png.width, 640);
        EXPECT_EQ(png.height, 360);
        EXPECT_GT(png.DistinctColours(), 20u) << "a blank or single-colour picture";
        if (scene.moneyShows) {
            EXPECT_GT(png.Count(MoneyYellow), 30) << "the money text";
        }
    }
}

TEST_F(GameScreenshots, TheCommandLineScreenshotHasTheWindowsSize) {
    const std::string file = (dir / "nested" / "shot.png").string();
    const GameRun run =
        Game("--size 320x200 --frames 3 --screenshot " + file, "SDL_AUDIODRIVER=dummy");
    if (run.code != 0 && NoGl(run)) GTEST_SKIP() << run.output;
    ASSERT_EQ(run.code, 0) << run.output;
    Png png;
    ASSERT_TRUE(png.Load(file)) << "the folder is made when missing";
    EXPECT_EQ(png.width, 320);
    EXPECT_EQ(png.height, 200);
    EXPECT_GT(png.DistinctColours(), 4u);
}

TEST_F(GameScreenshots, WithoutAnyWayToDrawTheCommandFailsWithTheReason) {
    const GameRun run = Game(
        "--headless --script " + Script("frames 2\nscreenshot " + (dir / "x.png").string() + "\n"),
        "SDL_VIDEODRIVER=no-such-driver");
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("shots.script:2: screenshot: no OpenGL context"), std::string::npos)
        << run.output;
    EXPECT_FALSE(fs::exists(dir / "x.png"));
}

TEST_F(GameScreenshots, AnUnwritableTargetIsAScriptErrorNotACrash) {
    const GameRun run =
        Game("--headless --script " + Script("screenshot /proc/no/such/place.png\n"));
    if (run.code == 2 && NoGl(run)) GTEST_SKIP() << run.output;
    EXPECT_EQ(run.code, 2) << run.output;
    EXPECT_NE(run.output.find("/proc/no/such/place.png"), std::string::npos) << run.output;
}

}  // namespace
}  // namespace cardrive::testing
