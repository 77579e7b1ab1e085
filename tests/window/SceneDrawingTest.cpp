// What the window draws: lit materials in their main colour, glass, neon, lines, the minimap
// texture, the UI widgets and the quality levels, read back from a hidden window.
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/render/LineRenderer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace cardrive::platform::testing {
namespace {

// A scene is built through the fixture's helpers, drawn into the hidden window and read back, and
// single pixels or pixel counts of that picture are judged. Most checks use loose colour bounds or
// compare two pictures, so that exact shading does not matter. The positions to probe follow from
// the layout: the centre is half of 320x180, and canvas offsets are added to it with y turned
// round. The quality tests share one scene and change only the level between draws, so a
// difference between their pictures comes from the level.
constexpr int kCx = 160, kCy = 90;  // the picture's centre

class SceneDrawing : public WindowTest {};

TEST_F(SceneDrawing, BodyIsLitInItsMainColourOverTheCamerasClearColour) {
    AddCamera({0, 0, -4}, 0, {0.0f, 0.0f, 1.0f, 1.0f});
    AddMesh("Body", "box", {0, 0, 0}, {1.5f, 1.5f, 1.5f}, Paint("Body", {0.8f, 0.1f, 0.1f, 1}));
    const Picture p = Draw();
    ASSERT_EQ(p.width, kWidth);
    ASSERT_EQ(p.height, kHeight);
    // The paint's 0.8 red is 204 of 255 before shading. Reddish asks for more than 90 and more
    // than twice the other channels, so moderate shading does not break the check.
    EXPECT_TRUE(Reddish(p.At(kCx, kCy))) << p.At(kCx, kCy).r << "," << p.At(kCx, kCy).g;
    EXPECT_TRUE(Bluish(p.At(2, 2))) << "the clear colour fills what no mesh covers";
}

TEST_F(SceneDrawing, ChangingARenderersOwnMaterialShowsInTheNextFrame) {
    AddCamera({0, 0, -4}, 0);
    MeshRenderer* body =
        AddMesh("Body", "box", {0, 0, 0}, {1.5f, 1.5f, 1.5f}, Paint("Body", {0.8f, 0.1f, 0.1f, 1}));
    ASSERT_TRUE(Reddish(Draw().At(kCx, kCy)));
    // AddMesh hands the paint over as a shared const material; material() gives one that can be
    // written, and the change must reach the next draw without being assigned again.
    body->material()->SetColor({0.1f, 0.8f, 0.1f, 1});  // a colour being previewed in the shop
    EXPECT_TRUE(Greenish(Draw().At(kCx, kCy)));
}

TEST_F(SceneDrawing, GlassLetsWhatIsBehindItShowThroughByItsAlpha) {
    AddCamera({0, 0, -4}, 0);
    // The camera looks along +z from z -4, so the wall at z 3 lies behind the glass at z 0.
    AddMesh("Behind", "box", {0, 0, 3}, {3, 3, 0.2f}, Paint("Lit", {0.9f, 0.1f, 0.1f, 1}));
    MeshRenderer* glass = AddMesh("Glass", "box", {0, 0, 0}, {1.5f, 1.5f, 0.1f},
                                  Paint("Glass", {0.1f, 0.1f, 0.9f, 0.5f}));
    Rgb c = Draw().At(kCx, kCy);
    // At alpha 0.5 an even blend gives red 0.5 * 0.1 + 0.5 * 0.9 = 0.5, about 127 before shading.
    // At alpha 1 only the glass's own 0.1 is left, about 25, which is why the later limit is 40.
    EXPECT_GT(c.r, 50) << "the red wall shows through the glass";
    EXPECT_GT(c.b, 50) << "tinted by the glass";

    glass->material()->SetColor({0.1f, 0.1f, 0.9f, 1.0f});
    c = Draw().At(kCx, kCy);
    EXPECT_LT(c.r, 40) << "opaque glass hides the wall";
}

TEST_F(SceneDrawing, NeonGlowsInItsOwnColourAndLightsTheGroundBelow) {
    AddCamera({0, 2, -5}, 20);
    AddMesh("Ground", "plane", {0, -0.5f, 0}, {30, 1, 30}, Paint("Lit", {0.3f, 0.3f, 0.3f, 1}));
    auto neon = std::make_shared<Material>("Neon", "Underglow");
    // The glow is set under its own property name; the call without a name sets the main colour
    // instead.
    neon->SetColor("_EmissionColor", {0.0f, 1.0f, 0.2f, 1.0f});
    AddMesh("Tube", "box", {0, -0.3f, 0}, {2.0f, 0.1f, 1.0f}, neon);
    const Picture p = Draw();
    // The tube's pixels are its emission colour, not shaded.
    int tube = p.Count(0, 0, kWidth, kHeight, [](Rgb c) { return c.g > 200 && c.r < 60; });
    EXPECT_GT(tube, 100);
    // Ground right beside the tube is greener than ground far from it.
    auto greenness = [&](int x, int y) {
        // Grey ground has about as much green as red however bright it is, so this difference
        // shows tinted light rather than just more light.
        const Rgb c = p.At(x, y);
        return c.g - c.r;
    };
    bool litNear = false;
    // Walks down the centre column from the middle and stops at the first tinted pixel. The limit
    // of 200 keeps the tube's own bright green pixels from passing as lit ground.
    for (int y = kCy; y < kHeight - 1 && !litNear; ++y)
        litNear = greenness(kCx, y) > 15 && p.At(kCx, y).g < 200;
    EXPECT_TRUE(litNear) << "no green light on the ground below the tube";
    EXPECT_LT(greenness(5, kHeight - 5), 8) << "the glow reaches only near the tube";
}

// A switched-off neon (black, whether transparent or opaque) is no light: the ground under the
// car must look exactly as with no neon at all, never darkened by a black slab.
TEST_F(SceneDrawing, ANeonWithoutLightDrawsNothing) {
    AddCamera({0, 2, -5}, 20);
    AddMesh("Ground", "plane", {0, -0.5f, 0}, {30, 1, 30}, Paint("Lit", {0.3f, 0.3f, 0.3f, 1}));
    // Drawn before the tube exists, with the same camera and ground, so the pictures below can be
    // compared for exact equality.
    const Picture bare = Draw();
    auto neon = std::make_shared<Material>("Neon", "Underglow");
    // The slab lies only 0.05 above the ground, so drawing it in black would cover the very ground
    // that is probed.
    MeshRenderer* tube = AddMesh("Tube", "plane", {0, -0.45f, 0}, {2.5f, 1.0f, 4.0f}, neon);
    for (const Color off : {Color{0, 0, 0, 1}, Color{0, 0, 0, 0}}) {
        SCOPED_TRACE(off.a);
        tube->material()->SetColor("_EmissionColor", off);
        const Picture p = Draw();
        const Rgb a = p.At(kCx, kCy + 30), b = bare.At(kCx, kCy + 30);
        EXPECT_EQ(a.r, b.r);
        EXPECT_EQ(a.g, b.g);
        EXPECT_EQ(a.b, b.b);
    }
}

TEST_F(SceneDrawing, LineRendererDrawsItsRibbonInItsColour) {
    AddCamera({0, 0, -4}, 0);
    GameObject* route = world.CreateGameObject("Route");
    auto* line = route->AddComponent<LineRenderer>();
    // The points run along x at the camera's height, so the ribbon passes through the middle of
    // the picture.
    line->SetPositions({{-3, 0, 0}, {0, 0, 0}, {3, 0, 0}});
    line->SetWidths(0.3f, 0.3f);
    line->SetColor({1.0f, 0.9f, 0.0f, 1.0f});
    const Picture p = Draw();
    const Rgb c = p.At(kCx, kCy);
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 180);
    EXPECT_LT(c.b, 60);
    // The default clear colour is 0.1, about 25 of 255, well under this limit.
    EXPECT_LT(p.At(kCx, 10).r, 60) << "nothing above the ribbon";
}

TEST_F(SceneDrawing, MinimapCameraDrawsIntoTheTextureItsImageShows) {
    AddCamera({0, 0, -40}, 0);
    // Pitched by 90 degrees from 10 above, this camera looks straight down on the car.
    Camera* minimap = AddCamera({0, 10, 0}, 90, {0.0f, 0.8f, 0.0f, 1.0f});
    minimap->SetTargetTexture("minimap");
    minimap->SetProjection(CameraProjection::Orthographic);
    minimap->SetOrthographicSize(5.0f);
    AddMesh("Car", "box", {0, 0, 0}, {3, 1, 3}, Paint("Lit", {0.9f, 0.1f, 0.1f, 1}));
    GameObject* canvas = AddCanvas();
    GameObject* map = AddRect(canvas, "Minimap", {0, 0}, {100, 100});
    // The part after "texture:" must be the name given to SetTargetTexture, or the image would not
    // show what the minimap camera draws.
    map->AddComponent<Image>()->SetSprite(SpriteRef{"texture:minimap"});
    const Picture p = Draw();
    EXPECT_TRUE(Reddish(p.At(kCx, kCy))) << "the car seen from above in the middle of the map";
    // The main camera also has the red car at its centre, so red alone does not prove that the map
    // is shown. The green comes only from the minimap camera. The image reaches 50 pixels from the
    // centre, so 45 is inside it and 60 is outside.
    EXPECT_TRUE(Greenish(p.At(kCx - 45, kCy - 45)))
        << "the minimap camera's clear colour at its corner";
    EXPECT_FALSE(Greenish(p.At(kCx - 60, kCy))) << "nothing of it outside the image";
}

TEST_F(SceneDrawing, WidgetsAreDrawnAtTheirRectsWithFillTextAndLooks) {
    AddCamera({0, 0, -4}, 0, {0, 0, 0, 1});
    GameObject* canvas = AddCanvas();
    auto* panel = AddRect(canvas, "Panel", {-100, 50}, {60, 40})->AddComponent<Image>();
    panel->SetColor({0.1f, 0.2f, 0.9f, 1});
    auto* bar = AddRect(canvas, "Bar", {0, 50}, {100, 20})->AddComponent<Image>();
    bar->SetColor({0.1f, 0.9f, 0.1f, 1});
    bar->SetFillAmount(0.5f);
    GameObject* label = AddRect(canvas, "Money", {0, -40}, {200, 40});
    auto* text = label->AddComponent<Text>();
    text->SetText("3000");
    text->SetColor(Color::White());
    text->SetFontSize(30);
    GameObject* on = AddRect(canvas, "On", {100, 0}, {40, 30});
    on->AddComponent<Image>()->SetColor({0.9f, 0.1f, 0.1f, 1});
    on->AddComponent<Button>();
    GameObject* off = AddRect(canvas, "Off", {100, 50}, {40, 30});
    off->AddComponent<Image>()->SetColor({0.9f, 0.1f, 0.1f, 1});
    off->AddComponent<Button>()->SetInteractable(false);

    const Picture p = Draw();
    // Canvas units are pixels here; y goes up from the centre, the picture's rows go down.
    EXPECT_TRUE(Bluish(p.At(kCx - 100, kCy - 50)));
    // The panel is 60 wide around x 60, so its left edge is at 30 and this probe at 25 is just
    // outside.
    EXPECT_FALSE(Bluish(p.At(kCx - 100 - 35, kCy - 50))) << "the image stays inside its rect";
    // The bar runs from x 110 to 210 and half of it ends at 160; the probes at 130 and 190 lie on
    // either side.
    EXPECT_TRUE(Greenish(p.At(kCx - 30, kCy - 50))) << "the filled half";
    EXPECT_FALSE(Greenish(p.At(kCx + 30, kCy - 50))) << "the empty half";
    // The box is the label's whole rect: 200x40 around a point 40 below the centre, which is rows
    // 110 to 150.
    const int lit = p.Count(kCx - 100, kCy + 20, kCx + 100, kCy + 60,
                            [](Rgb c) { return c.r > 150 && c.g > 150 && c.b > 150; });
    EXPECT_GT(lit, 40) << "the text's glyphs";
    EXPECT_LT(p.Count(kCx - 100, kCy + 20, kCx - 60, kCy + 60, [](Rgb c) { return c.r > 150; }), 5)
        << "a short centred text leaves the rect's ends empty";
    // Both buttons have the same red image and differ only in being interactable, so the gap in
    // red comes from the disabled look.
    EXPECT_GT(p.At(kCx + 100, kCy).r, p.At(kCx + 100, kCy - 50).r + 40)
        << "a disabled button looks dimmed";
}

TEST_F(SceneDrawing, SliderShowsItsValueAsTheFilledPartOfItsTrack) {
    AddCamera({0, 0, -4}, 0, {0, 0, 0, 1});
    GameObject* canvas = AddCanvas();
    auto* slider = AddRect(canvas, "Volume", {0, 0}, {200, 20})->AddComponent<Slider>();
    slider->SetValue(0.25f);
    // The test sets no colours on the slider, so this matches the blue fill of its default look.
    auto filled = [](Rgb c) { return c.b > 150 && c.r < 120; };
    Picture p = Draw();
    // The track runs from x 60 to 260, so the probes at 80 and 200 sit at 10% and 70% of it. A
    // value of 0.25 falls between them and 0.9 passes both.
    EXPECT_TRUE(filled(p.At(kCx - 80, kCy)));
    EXPECT_FALSE(filled(p.At(kCx + 40, kCy)));
    slider->SetValue(0.9f);
    p = Draw();
    EXPECT_TRUE(filled(p.At(kCx + 40, kCy)));
}

// A floor and a box under a low sun, seen from above and behind.
class QualityLevels : public WindowTest {
  protected:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to leave by
        // itself when there is no window.
        if (IsSkipped()) return;
        AddCamera({0, 6, -8}, 35, {0.5f, 0.6f, 0.8f, 1});
        AddLight({35, 160, 0});  // from beyond the box, so its shadow falls towards the camera
        AddMesh("Ground", "plane", {0, 0, 0}, {40, 1, 40}, Paint("Lit", {0.5f, 0.5f, 0.5f, 1}));
        AddMesh("Box", "box", {0, 1, 0}, {2, 2, 2}, Paint("Body", {0.8f, 0.2f, 0.2f, 1}));
    }

    // The level stays set in the world's render system after the draw, and the host's stats read
    // next describe a frame drawn at it.
    Picture DrawAt(int level) {
        RenderSystem::Of(world).quality().SetQualityLevel(level);
        return Draw();
    }
};

TEST_F(QualityLevels, EachLevelDrawsWithItsShadowsSamplesAndResolution) {
    const auto& levels = RenderSystem::Of(world).quality().levels();
    for (int i = 0; i < static_cast<int>(levels.size()); ++i) {
        SCOPED_TRACE(levels[static_cast<std::size_t>(i)].name);
        DrawAt(i);
        const DrawStats& s = host->stats();
        const QualityLevel& level = levels[static_cast<std::size_t>(i)];
        EXPECT_EQ(s.shadows, level.shadows);
        // Levels of 0 and 1 both mean no multisampling, which the stats report as one sample.
        EXPECT_EQ(s.samples, level.antiAliasing > 1 ? level.antiAliasing : 1);
        // The scene's width is the window's times the scale, rounded: at 0.5 it is 160.
        EXPECT_EQ(s.sceneWidth, static_cast<int>(std::lround(kWidth * level.resolutionScale)));
    }
}

TEST_F(QualityLevels, ShadowsDarkenTheGroundOnlyWhereTheLevelHasThem) {
    // The two levels differ only in shadows, so nothing else can darken a pixel between the
    // pictures.
    RenderSystem::Of(world).quality().SetLevels(
        {{"Plain", false, 0, 1.0f}, {"Shadowed", true, 0, 1.0f}});
    const Picture plain = DrawAt(0);
    const Picture shadowed = DrawAt(1);
    int darker = 0;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            const Rgb a = plain.At(x, y), b = shadowed.At(x, y);
            // The difference is signed, so pixels that got brighter do not count. A drop of more
            // than 60 over three channels is about 20 in each, enough to leave out small shading
            // differences.
            darker += (a.r + a.g + a.b) - (b.r + b.g + b.b) > 60 ? 1 : 0;
        }
    }
    EXPECT_GT(darker, 1000) << "the box's shadow on the ground";
    EXPECT_LT(darker, kWidth * kHeight / 3) << "only where the box hides the sun";
}

TEST_F(QualityLevels, LowerResolutionAndMultisamplingChangeTheEdges) {
    // Smooth and Coarse each change one setting of Sharp, the samples or the resolution, so each
    // comparison tests that setting alone.
    RenderSystem::Of(world).quality().SetLevels(
        {{"Sharp", false, 0, 1.0f}, {"Smooth", false, 4, 1.0f}, {"Coarse", false, 0, 0.5f}});
    const Picture sharp = DrawAt(0);
    const Picture smooth = DrawAt(1);
    const Picture coarse = DrawAt(2);
    EXPECT_GT(smooth.CountDifferent(sharp), 10) << "multisampling blends the box's edges";
    EXPECT_GT(coarse.CountDifferent(sharp), smooth.CountDifferent(sharp))
        << "half resolution is blockier still";
    // A quarter of the picture is 14400 pixels. CountDifferent ignores small colour changes, so a
    // count above that would mean more than edges had changed.
    EXPECT_LT(coarse.CountDifferent(sharp), kWidth * kHeight / 4) << "but it is the same scene";
}

}  // namespace
}  // namespace cardrive::platform::testing
