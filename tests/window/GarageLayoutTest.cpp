// Every screen of the garage as a player meets it, at the two common window sizes and at the
// shapes a player can drag the window to (the smallest, nearly square, very wide): no two
// widgets the player can press overlap, and every text fits its box at the size it is drawn.
#include <gtest/gtest.h>
#include <imgui.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LayoutFixture.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/Notice.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/UiLayoutCheck.h"
#include "shell/InternetConnectionCheck.h"
#include "shell/MoneyService.h"
#include "shell/SaveTroubleNotice.h"

namespace cardrive::platform::testing {
namespace {

namespace fs = std::filesystem;

// One row of the screen table. The test body calls `open` once the garage has loaded, then
// measures what is on show. `open` returns void because the ASSERT macros inside it need that; a
// failed one leaves only the function it stands in, so later steps and the layout check still run.
struct Screen {
    const char* name;
    // Brings the garage to the screen, as presses of the player; `frames` advances the game.
    std::function<void(World&, const std::function<void(int)>& frames)> open;
    // Ads load at once: for the screens that show one. Elsewhere none ever loads, so no
    // interstitial comes before the pause panel.
    bool adsReady = false;
};

// One test parameter: its own copy of a row together with a window size from kWindowShapes.
struct LayoutCase {
    Screen screen;
    int width, height;
};
// googletest finds this by argument lookup and uses it when it prints the parameter, e.g.
// "PaintShopAt1280x720", instead of the struct's raw bytes.
void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << c.screen.name << "At" << c.width << "x" << c.height;
}

// Goes through the button's own Press rather than a mouse position, so a press that the button
// refuses fails here with its path.
void Press(World& world, const std::string& path) {
    GameObject* object = world.Find(path);
    ASSERT_NE(object, nullptr) << path;
    ASSERT_TRUE(object->GetComponent<Button>()->Press()) << path;
}
// `position` counts from zero among the children of the item list, and the shop must already be
// open.
void PressItem(World& world, int position) {
    GameObject* items = world.Find("ItemShop/Panel/Items");
    ASSERT_NE(items, nullptr);
    ASSERT_LT(position, items->transform().ChildCount());
    ASSERT_TRUE(items->transform().Child(position)->Owner().GetComponent<Button>()->Press());
}
// Sets the colour straight on the picker, without a drag. The colour shop must be open first,
// which is why each caller presses its shop button before this.
void Pick(World& world) {
    world.Find("ColorShop/Panel/Picker")
        ->GetComponent<ColorPicker>()
        ->SetColor({0.2f, 0.7f, 0.3f, 1});
}

// A row that leaves out the last field gets adsReady = false. The name becomes part of the test's
// name, so it must be unique and hold only letters, digits or underscores.
const Screen kScreens[] = {
    {"TuneMenu", [](World&, const auto&) {}},
    {"PaintShop", [](World& w, const auto&) { Press(w, "Canvas/TuneMenu/PaintButton"), Pick(w); }},
    {"GlassShop", [](World& w, const auto&) { Press(w, "Canvas/TuneMenu/GlassButton"), Pick(w); }},
    {"NeonShop", [](World& w, const auto&) { Press(w, "Canvas/TuneMenu/NeonButton"), Pick(w); }},
    {"MaterialShop",
     [](World& w, const auto&) {
         Press(w, "Canvas/TuneMenu/MaterialButton");
         PressItem(w, 3);
     }},
    {"RimShop",
     [](World& w, const auto&) {
         Press(w, "Canvas/TuneMenu/RimsButton");
         PressItem(w, 1);
     }},
    {"PausePanel", [](World& w, const auto&) { Press(w, "Canvas/PauseButton"); }},
    {"CantPayDialog",
     [](World& w, const auto&) {
         auto* wallet = w.FindObjectOfType<MoneyService>();
         ASSERT_NE(wallet, nullptr);
         // Emptying the wallet before the shop opens makes the Buy press below one the player
         // cannot afford.
         wallet->SpendMoney(wallet->Balance());
         Press(w, "Canvas/TuneMenu/PaintButton");
         Pick(w);
         Press(w, "ColorShop/Panel/Buy");
         ASSERT_NE(w.Find("AdsPopUp"), nullptr) << "the dialog did not open";
     }},
    {"LockedCar",
     [](World& w, const auto& frames) {
         Press(w, "Canvas/CarSelect/NextButton");
         // The screen as the player sees it once the next car has come: not its loading moment,
         // when the overlay covers everything.
         GameObject* overlay = w.Find("Canvas/LoadingOverlay");
         // At most 900 frames, which is 15 s of game time but at least 1.8 s of real time through
         // the sleeps, since the car is loaded on other threads. A missing overlay ends the loop
         // at once and fails the assertion below.
         for (int i = 0; i < 900 && overlay && overlay->activeSelf(); ++i) {
             frames(1);
             std::this_thread::sleep_for(std::chrono::milliseconds(2));
         }
         ASSERT_TRUE(overlay && !overlay->activeSelf()) << "the next car did not arrive";
     }},
    {"SettingsScreen", [](World& w, const auto&) { Press(w, "SettingsCanvas/SettingsButton"); }},
    {"CareerScreen", [](World& w, const auto&) { Press(w, "Canvas/CareerButton"); }},
    {"Statistics", [](World& w, const auto&) { Press(w, "StatisticsCanvas/StatisticsButton"); }},
    {"PrizeCase", [](World& w, const auto&) { Press(w, "PrizeCaseCanvas/PrizeCaseButton"); }},
    {"RewardedVideo",
     [](World& w, const auto& frames) {
         Press(w, "PrizeCaseCanvas/PrizeCaseButton");
         frames(60);
         Press(w, "PrizeCase/WatchAdButton");
         frames(60);
         ASSERT_NE(w.Find("AdRewarded"), nullptr) << "no video on show";
     },
     true},
    {"PrizeClaim",
     [](World& w, const auto& frames) {
         Press(w, "PrizeCaseCanvas/PrizeCaseButton");
         frames(60);
         Press(w, "PrizeCase/WatchAdButton");
         // 360 frames, six seconds of game time.
         frames(6 * 60);  // watched to its end
         Press(w, "PrizeCase/SpinButton");
         GameObject* claim = w.Find("ClaimPanel");
         // Looks once per game second, for up to 40 seconds, and stops as soon as the claim panel
         // is active.
         for (int second = 0; second < 40 && claim && !claim->activeSelf(); ++second) frames(60);
         ASSERT_TRUE(claim && claim->activeSelf()) << "the strip did not stop on a prize";
     },
     true},
    {"Interstitial",
     [](World& w, const auto& frames) {
         // A second of game time for the ad to load; it has to be ready before the pause press
         // that brings it up.
         frames(60);
         Press(w, "Canvas/PauseButton");
         frames(80);  // until its close control shows
         ASSERT_NE(w.Find("AdInterstitial/Background/Close"), nullptr) << "no interstitial";
     },
     true},
    {"SaveNotice", [](World& w, const auto&) { ShowNotice(w, SaveTroubleNotice::CannotSaveText); }},
    {"NoConnectionDialog",
     [](World& w, const auto&) {
         auto* check = w.FindObjectOfType<InternetConnectionCheck>(true);
         ASSERT_NE(check, nullptr);
         // Makes the dialog from the component's own `_errorPopUp`, so the test needs no failed
         // connection.
         ASSERT_NE(Instantiate(w, check->_errorPopUp), nullptr);
     }},
};

class GarageLayoutTest : public LayoutFixture<LayoutCase> {
  protected:
    // 0.1 lets an ad load within the first frames, while 1e9 outlasts every frame the test runs.
    // When StartGame skips or fails fatally, googletest does not run the test body.
    void SetUp() override {
        StartGame(GetParam().width, GetParam().height, GetParam().screen.adsReady ? 0.1 : 1e9);
    }
};

TEST_P(GarageLayoutTest, NoPressableWidgetsOverlapAndEveryTextFits) {
    World& world = _game->world();
    // From the start scene, whose services (the dialog host among them) stay for the garage.
    ASSERT_TRUE(_game->scenes().LoadSceneNow("Start"));
    // The car comes from its template on the loader's threads: give them real time.
    auto ready = [&] {
        // Looked up afresh on every call, because the scene changes from Start to Garage while
        // this is being polled.
        GameObject* overlay = world.Find("Canvas/LoadingOverlay");
        return _game->scenes().ActiveSceneName() == "Garage" && world.Find("Car_0") && overlay &&
               !overlay->activeSelf();
    };
    // The result is not used: the assertion that follows tells whether the car came.
    LoadUntil(ready);
    ASSERT_NE(world.Find("Car_0"), nullptr) << "the first car did not arrive";
    GetParam().screen.open(world, [this](int n) { Frames(n); });
    Frames(3);
    // ADD_FAILURE does not stop the test, so one run lists every problem of the screen.
    for (const std::string& problem : FindLayoutProblems(world, *_font)) ADD_FAILURE() << problem;
}

// The check itself, on a screen made to fail it: every fault named, and the screen-wide catcher
// of stray presses and a panel's own widgets left alone.
TEST(LayoutCheckTest, NamesOverlapsCoversAndTextsThatDoNotFit) {
    ImGui::CreateContext();
    // The file is looked for first because ImGui asserts on a font file it cannot open.
    ImFont* font = fs::exists(kInterfaceFont)
                       ? ImGui::GetIO().Fonts->AddFontFromFileTTF(kInterfaceFont, 48.0f)
                       : nullptr;
    if (!font) {
        ImGui::DestroyContext();
        GTEST_SKIP() << "the game's font is not installed: " << kInterfaceFont;
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    // Called for its side effect: it builds the font atlas, without which no glyph has a width.
    // The pixels are not used.
    ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
    World world;
    UiSystem& ui = *static_cast<UiSystem*>(world.AddSystem(std::make_unique<UiSystem>()));
    ui.SetScreenSize(world, 1280, 720);
    auto add = [&](const std::string& name, glm::vec2 at, glm::vec2 size, Transform* parent) {
        GameObject* o = world.CreateGameObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return o;
    };
    GameObject* canvas = world.CreateGameObject("Canvas");
    // The same size as the screen, so one canvas unit is one pixel and the numbers below can be
    // read as pixels.
    canvas->AddComponent<Canvas>()->SetReferenceResolution({1280, 720});
    canvas->AddComponent<RectTransform>();
    GameObject* blocker = add("Blocker", {0, 0}, {1280, 720}, &canvas->transform());
    blocker->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    // With the anchors at the canvas corners the size is an addition to the canvas's own, so it
    // goes back to zero to cover the screen exactly.
    blocker->GetComponent<RectTransform>()->SetSizeDelta({0, 0});
    blocker->AddComponent<Button>();
    // Spans x from -200 to 0 while Right spans -100 to 100, so the two share a strip 100 wide.
    add("Left", {-100, 0}, {200, 80}, &canvas->transform())->AddComponent<Button>();
    GameObject* right = add("Right", {0, 0}, {200, 80}, &canvas->transform());
    right->AddComponent<Button>();
    right->AddComponent<Image>();
    // Spans x from -30 to 30: it lies over Right, its own parent, which is no fault, and over the
    // last 30 pixels of Left, which is one.
    add("Icon", {0, 0}, {60, 60}, &right->transform())->AddComponent<Image>();
    add("Label", {0, 0}, {100, 30}, &right->transform())
        ->AddComponent<Text>()
        ->SetText("A label far too long for its box");
    add("Lone", {400, 200}, {160, 80}, &canvas->transform())->AddComponent<Button>();
    // Covers x from 340 to 540, and Lone runs from 320 to 480, so 140 of its 160 pixels are
    // hidden. Having no Button, it counts as a cover, not as an overlapping widget.
    add("Cover", {440, 200}, {200, 200}, &canvas->transform())->AddComponent<Image>();
    // Must come before the context is destroyed, as the font belongs to the context's atlas.
    std::vector<std::string> problems = FindLayoutProblems(world, *font);
    ImGui::DestroyContext();
    const std::string all = ::testing::PrintToString(problems);
    // The exact count also catches a fault too many, such as one naming Blocker; the loop below
    // only shows that the expected ones are present.
    EXPECT_EQ(problems.size(), 4u) << all;
    for (const char* expected :
         {"'Canvas/Left' overlaps 'Canvas/Right'",
          "'Canvas/Left' is covered by 'Canvas/Right/Icon'",
          "'Canvas/Lone' is covered by 'Canvas/Cover'", "'A label far too long for its box'"}) {
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in " << all;
    }
}

// Every screen at every window shape: 18 screens by 6 shapes make 108 tests.
std::vector<LayoutCase> Cases() {
    std::vector<LayoutCase> cases;
    for (const Screen& s : kScreens)
        for (auto [w, h] : kWindowShapes) cases.push_back({s, w, h});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Garage, GarageLayoutTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) {
                             return std::string(info.param.screen.name) + "At" +
                                    std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

}  // namespace
}  // namespace cardrive::platform::testing
