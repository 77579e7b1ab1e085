// The pause panel of each driving scene, open over the scene as a player sees it, at the common
// window sizes and the shapes a player can drag the window to: its buttons (Resume, Garage,
// Quit) do not overlap each other or anything else pressable, and every text fits its box.
// The garage's own panel is among the garage's screens (GarageLayoutTest).
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "GameEngine.h"
#include "platform/core/World.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/window/UiLayoutCheck.h"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct PanelCase {
    const char* scene;
    int width, height;
};
void PrintTo(const PanelCase& c, std::ostream* os) {
    *os << c.scene << "At" << c.width << "x" << c.height;
}

class PausePanelLayoutTest : public ::testing::TestWithParam<PanelCase> {
  protected:
    void SetUp() override {
        std::random_device rd;
        _data = fs::temp_directory_path() / ("cardrive-pause-layout-" + std::to_string(rd()));
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _data.string();
        options.probeUrl = "";
        options.width = GetParam().width;
        options.height = GetParam().height;
        options.adTimings.cacheDelay = 1e9;  // no interstitial before the panel
        _game = std::make_unique<GameEngine>(options);
        ASSERT_TRUE(_game->IsReady());
        ImGui::CreateContext();
        ImGuiIO& io = ImGui::GetIO();
        _font = fs::exists(kFont) ? io.Fonts->AddFontFromFileTTF(kFont, 48.0f) : nullptr;
        if (!_font) GTEST_SKIP() << "the game's font is not installed: " << kFont;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    }
    void TearDown() override {
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
        _game.reset();
        std::error_code ec;
        fs::remove_all(_data, ec);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            _game->world().RunFrame(1.0f / 60.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));  // the car loads on workers
        }
    }

    std::unique_ptr<GameEngine> _game;
    ImFont* _font = nullptr;
    fs::path _data;
};

TEST_P(PausePanelLayoutTest, ThePanelsButtonsAreClearOfEachOtherAndTheirTextsFit) {
    World& world = _game->world();
    ASSERT_TRUE(_game->scenes().LoadSceneNow(GetParam().scene));
    // Until the scene's car has come and its loading overlay is gone: the panel as the player
    // sees it, however slow the machine (a fixed count of frames was too few under sanitizers).
    GameObject* overlay = world.Find("Canvas/LoadingOverlay");
    Frames(2);
    for (int i = 0; i < 1500 && overlay && overlay->activeSelf(); ++i) Frames(1);
    ASSERT_FALSE(overlay && overlay->activeSelf()) << "the scene never finished loading";
    Frames(10);
    GameObject* pause = world.Find("Canvas/PauseButton");
    ASSERT_NE(pause, nullptr);
    ASSERT_TRUE(pause->GetComponent<Button>()->Press());
    Frames(3);
    for (const char* name : {"ResumeButton", "GarageButton", "QuitButton"}) {
        GameObject* button = world.Find(std::string("Canvas/PausePanel/") + name);
        EXPECT_TRUE(button && button->ActiveInHierarchy()) << name << " is not on the panel";
    }
    for (const std::string& problem : FindLayoutProblems(world, *_font)) ADD_FAILURE() << problem;
}

std::vector<PanelCase> Cases() {
    std::vector<PanelCase> cases;
    for (const char* scene : {"City", "Carier", "ProvingGround"}) {
        for (auto [w, h] : {std::pair{1280, 720},
                            {1920, 1080},
                            {960, 540},
                            {1024, 768},
                            {2560, 1080},
                            {1600, 540}}) {
            cases.push_back({scene, w, h});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, PausePanelLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<PanelCase>& info) {
                             return std::string(info.param.scene) + "At" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cardrive::platform::testing
