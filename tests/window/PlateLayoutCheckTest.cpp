// The layout check's rules for plates (an image that frames parts: a hud plate, a dialog's
// card), each on a small screen made to break it: a part sticking out of its plate, plates of
// two screens over each other, a button over another screen's plate, a plate under the
// on-screen pedals. What is laid out soundly beside each fault is not named.
#include <gtest/gtest.h>
#include <imgui.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/PlayerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/UiLayoutCheck.h"

namespace cardrive::platform::testing {
namespace {

constexpr glm::vec2 kScreen{1280.0f, 720.0f};

class PlateLayoutCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ImGui::CreateContext();
        _font = std::filesystem::exists(kInterfaceFont)
                    ? ImGui::GetIO().Fonts->AddFontFromFileTTF(kInterfaceFont, 48.0f)
                    : nullptr;
        if (!_font) GTEST_SKIP() << "the game's font is not installed: " << kInterfaceFont;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        ImGui::GetIO().Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
        _ui = static_cast<UiSystem*>(_world.AddSystem(std::make_unique<UiSystem>()));
        _ui->SetScreenSize(_world, static_cast<int>(kScreen.x), static_cast<int>(kScreen.y));
    }
    void TearDown() override {
        if (ImGui::GetCurrentContext()) ImGui::DestroyContext();
    }

    // A canvas at the screen's own size: canvas units are pixels, (0, 0) its centre.
    Transform* AddCanvas(const std::string& name, int sortingOrder) {
        GameObject* canvas = _world.CreateGameObject(name);
        auto* c = canvas->AddComponent<Canvas>();
        c->SetReferenceResolution(kScreen);
        c->SetSortingOrder(sortingOrder);
        canvas->AddComponent<RectTransform>();
        return &canvas->transform();
    }
    GameObject* Add(const std::string& name, glm::vec2 at, glm::vec2 size, Transform* parent) {
        GameObject* o = _world.CreateGameObject(name, parent);
        auto* rect = o->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(at);
        return o;
    }
    GameObject* AddImage(const std::string& name, glm::vec2 at, glm::vec2 size, Transform* parent) {
        GameObject* o = Add(name, at, size, parent);
        o->AddComponent<Image>();
        return o;
    }
    GameObject* AddButton(const std::string& name, glm::vec2 at, glm::vec2 size,
                          Transform* parent) {
        GameObject* o = AddImage(name, at, size, parent);
        o->AddComponent<Button>();
        return o;
    }
    // A hud plate: a coin and an amount side by side on it.
    GameObject* AddPlate(const std::string& name, glm::vec2 at, Transform* parent) {
        GameObject* plate = AddImage(name, at, {300, 100}, parent);
        AddImage("Coin", {-100, 0}, {80, 80}, &plate->transform());
        Add("Amount", {50, 0}, {180, 80}, &plate->transform())->AddComponent<Text>()->SetText("42");
        return plate;
    }

    std::string Problems() { return ::testing::PrintToString(FindLayoutProblems(_world, *_font)); }

    World _world;
    UiSystem* _ui = nullptr;
    ImFont* _font = nullptr;
};

TEST_F(PlateLayoutCheckTest, APartStickingOutOfItsPlateOrOfADialogsCardIsNamed) {
    Transform* canvas = AddCanvas("Canvas", 0);
    GameObject* money = AddPlate("Money", {-300, 200}, canvas);
    AddImage("Star", {150, 0}, {60, 60}, &money->transform());  // half of it beyond the edge
    // A dialog lays its title and button over a card drawn first, as siblings.
    GameObject* dialog = Add("Dialog", {200, -100}, {600, 400}, canvas);
    AddImage("Card", {0, 0}, {500, 300}, &dialog->transform());
    Add("Title", {0, 100}, {400, 60}, &dialog->transform())->AddComponent<Text>()->SetText("Hi");
    AddButton("OkButton", {0, -150}, {200, 80}, &dialog->transform());
    // A button's icon drawn before its label backs nothing: the label may be wider.
    GameObject* go = AddButton("GoButton", {-300, -200}, {300, 100}, canvas);
    AddImage("Icon", {-100, 0}, {60, 60}, &go->transform());
    Add("Label", {40, 0}, {150, 60}, &go->transform())->AddComponent<Text>()->SetText("Go");

    const std::vector<std::string> problems = FindLayoutProblems(_world, *_font);
    const std::string all = ::testing::PrintToString(problems);
    EXPECT_EQ(problems.size(), 2u) << all;
    for (const char* expected :
         {"'Canvas/Money/Star' sticks out of its plate 'Canvas/Money' by 30 pixels",
          "'Canvas/Dialog/OkButton' sticks out of its plate 'Canvas/Dialog/Card' by 40 pixels"})
        EXPECT_NE(all.find(expected), std::string::npos) << expected << " in " << all;
}

TEST_F(PlateLayoutCheckTest, PlatesOfTwoScreensAndAButtonOverAnotherScreensPlateAreNamed) {
    Transform* canvas = AddCanvas("Canvas", 0);
    Transform* hud = AddCanvas("Hud", 10);
    AddPlate("Money", {-300, 200}, canvas);
    AddPlate("Speed", {-150, 230}, hud);
    // A plate and a button of one screen side by side; the button of the other over the plate.
    GameObject* clock = AddPlate("Clock", {300, 0}, canvas);
    AddButton("PauseButton", {300, 100}, {200, 80}, canvas);
    AddButton("RouteButton", {300, -60}, {200, 80}, hud);
    AddButton("Skip", {0, 0}, {60, 60}, &clock->transform())->SetActive(false);
    const std::string all = Problems();
    EXPECT_NE(all.find("plate 'Canvas/Money' overlaps plate 'Hud/Speed' by 150x70 pixels"),
              std::string::npos)
        << all;
    EXPECT_NE(all.find("'Hud/RouteButton' lies over plate 'Canvas/Clock' by 200x30 pixels"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("PauseButton"), std::string::npos) << all;

    // Under a modal panel (a screen-wide press catcher drawn over all) none of it is seen.
    Transform* modal = AddCanvas("Modal", 20);
    GameObject* shade = AddButton("Shade", {0, 0}, {0, 0}, modal);
    shade->GetComponent<RectTransform>()->SetAnchors({0, 0}, {1, 1});
    EXPECT_EQ(Problems(), "{}");
}

// A plate drawn over a text hides the letters; a widget's own cover over its label is its look.
TEST_F(PlateLayoutCheckTest, ATextUnderALaterPlateIsNamedButALockedTilesCoverIsNot) {
    Transform* canvas = AddCanvas("Canvas", 0);
    Add("Title", {0, 230}, {600, 100}, canvas)->AddComponent<Text>()->SetText("Statistics");
    Add("Hint", {0, 100}, {600, 60}, canvas)->AddComponent<Text>()->SetText("Far away");
    AddPlate("Tile", {0, 200}, canvas);
    GameObject* tile = AddButton("MissionTile", {-400, -100}, {200, 200}, canvas);
    Add("Number", {0, 0}, {150, 100}, &tile->transform())->AddComponent<Text>()->SetText("7");
    GameObject* lock = AddImage("Lock", {0, 0}, {200, 200}, &tile->transform());
    AddImage("Icon", {0, 0}, {80, 80}, &lock->transform());
    const std::string all = Problems();
    EXPECT_NE(all.find("text 'Statistics' of 'Canvas/Title' is covered by plate 'Canvas/Tile'"),
              std::string::npos)
        << all;
    EXPECT_EQ(all.find("Hint"), std::string::npos) << all;
    EXPECT_EQ(all.find("Number"), std::string::npos) << all;
}

// A button greyed out until it can be used is drawn all the same: one over it looks as broken.
TEST_F(PlateLayoutCheckTest, AGreyedOutButtonOverlappedIsNamed) {
    Transform* canvas = AddCanvas("Canvas", 0);
    AddButton("BackButton", {400, 250}, {300, 100}, canvas);
    AddButton("ClaimButton", {300, 200}, {300, 100}, canvas)
        ->GetComponent<Button>()
        ->SetInteractable(false);
    EXPECT_EQ(Problems(),
              "{ \"'Canvas/BackButton' overlaps 'Canvas/ClaimButton' by 200x50 pixels\" }");
}

TEST_F(PlateLayoutCheckTest, APlateOrAButtonUnderTheOnScreenPedalsIsNamedWhileTheyShow) {
    auto* input = static_cast<PlayerInput*>(_world.AddSystem(std::make_unique<PlayerInput>()));
    input->AddListeningCar();
    OnScreenControls pads;
    pads.Layout(kScreen.x, kScreen.y);
    // The pads count pixels from the top left, the canvas from its centre upwards.
    auto onPad = [&](OnScreenControls::Pad pad) {
        const auto& r = pads.pad(pad);
        const glm::vec2 centre = (r.min + r.max) * 0.5f;
        return glm::vec2(centre.x - kScreen.x * 0.5f, kScreen.y * 0.5f - centre.y);
    };
    Transform* hud = AddCanvas("Hud", 10);
    AddPlate("Speed", onPad(OnScreenControls::Gas), hud);
    AddButton("HornButton", onPad(OnScreenControls::SteerLeft), {60, 60}, hud);
    AddPlate("Money", {0, 250}, hud);
    const std::string all = Problems();
    EXPECT_NE(all.find("plate 'Hud/Speed' lies under the on-screen pad 'GAS'"), std::string::npos)
        << all;
    EXPECT_NE(all.find("'Hud/HornButton' lies under the on-screen pad '<'"), std::string::npos)
        << all;
    EXPECT_EQ(all.find("Money"), std::string::npos) << all;

    // Paused, or with no car driving by them, the pedals are not drawn.
    _world.time().timeScale = 0.0f;
    EXPECT_EQ(Problems(), "{}");
    _world.time().timeScale = 1.0f;
    input->RemoveListeningCar();
    EXPECT_EQ(Problems(), "{}");
}

}  // namespace
}  // namespace cardrive::platform::testing
