/*
 * Loads authored UI, render and audio objects from a small data folder and checks that the values
 * arrive on live components. The main test registers the component types, prepares a template,
 * instantiates it into a world and then looks objects up by path. It ends by pressing an authored
 * button to show that data-driven wiring reaches another object. A second test reads quality
 * levels straight from the project file, without a world.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioTypes.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/data/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/QualitySettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTypes.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTypes.h"
#include "support/TestSystems.h"

namespace cardrive::platform {
namespace {

// A small assets folder of its own, beside this test.
constexpr const char* CARDRIVE_UI_TEST_DATA = CARDRIVE_ASSETS_DIR "/../tests/ui/data";

// Every widget and model authored in one data file, loaded strictly (an unknown field fails).
TEST(AuthoringTest, DataFileAuthorsEveryWidgetRendererCameraLineAndSource) {
    // Declared before the library and the world, so it is destroyed after both; the world is later
    // given a raw pointer to it.
    TypeRegistry types;
    RegisterUiTypes(types);
    RegisterRenderTypes(types);
    RegisterAudioTypes(types);
    ContentLibrary library(CARDRIVE_UI_TEST_DATA, types);
    ASSERT_TRUE(library.IsOpen());
    library.SetStrict(true);
    auto scene = library.PrepareTemplate("widgets");
    // Fatal on failure, with the loader's error in the output, because the template value is
    // dereferenced below.
    ASSERT_TRUE(scene) << scene.error;

    cardrive::testing::ViewWorld world;
    world.services().types = &types;
    Instantiate(world, *scene.value);

    // Objects are found by their slash-separated path from the root, so renaming or moving a
    // parent in the data file breaks these lookups.
    GameObject* buy = world.Find("Widgets/Canvas/Buy");
    ASSERT_NE(buy, nullptr);
    auto* button = buy->GetComponent<Button>();
    EXPECT_FALSE(button->interactable());
    // The binding count is checked here, while its effect is tested at the end by pressing the
    // button.
    ASSERT_EQ(button->AuthoredBindings().size(), 1u);
    auto* image = buy->GetComponent<Image>();
    EXPECT_EQ(image->sprite().path, "sprites/button.png");
    EXPECT_FLOAT_EQ(image->fillAmount(), 0.25f);
    EXPECT_EQ(image->fillMethod(), ImageFillMethod::Radial360);
    EXPECT_FLOAT_EQ(image->color().a, 0.8f);

    GameObject* label = world.Find("Widgets/Canvas/Buy/Label");
    auto* text = label->GetComponent<Text>();
    EXPECT_EQ(text->text(), "Buy");
    EXPECT_FLOAT_EQ(text->fontSize(), 48.0f);
    EXPECT_EQ(text->alignment(), TextAlignment::MiddleCenter);
    auto* animation = label->GetComponent<Animation>();
    // Loading leaves this clip stopped, so the test starts it with the nameless Play and moves
    // time by hand. No world frames run here, so scale reaches 1 through Advance alone.
    EXPECT_FALSE(animation->isPlaying());
    ASSERT_TRUE(animation->Play());
    animation->Advance(1.0f);
    EXPECT_FLOAT_EQ(label->transform().LocalScale().x, 1.0f);

    auto* slider = world.Find("Widgets/Canvas/Volume")->GetComponent<Slider>();
    EXPECT_FLOAT_EQ(slider->maxValue(), 10.0f);
    EXPECT_FLOAT_EQ(slider->value(), 4.0f);
    EXPECT_TRUE(slider->wholeNumbers());
    auto* dropdown = world.Find("Widgets/Canvas/Quality")->GetComponent<Dropdown>();
    dropdown->AddOptions(RenderSystem::Of(world).quality().names());
    // The total depends on the level names supplied by the world's render system as well as on the
    // data file, so a level added there can change the expected 4.
    EXPECT_EQ(dropdown->options().size(), 4u);
    EXPECT_EQ(world.Find("Widgets/Canvas/Picker")->GetComponent<ColorPicker>()->color(),
              (Color{0, 1, 0, 1}));
    EXPECT_NE(world.Find("Widgets/Canvas/Strip")->GetComponent<HorizontalLayoutGroup>(), nullptr);
    EXPECT_EQ(world.Find("Widgets/Canvas/Strip/Slot")->GetComponent<BoxCollider2D>()->size(),
              glm::vec2(100, 100));
    EXPECT_NE(world.Find("Widgets/Canvas/Grid")->GetComponent<GridLayoutGroup>(), nullptr);
    EXPECT_NE(world.Find("Widgets/Canvas/List")->GetComponent<VerticalLayoutGroup>(), nullptr);

    auto* renderer = world.Find("Widgets/Car")->GetComponent<MeshRenderer>();
    // Fatal if the count differs, since the next check dereferences a material.
    ASSERT_EQ(renderer->sharedMaterials().size(), 2u);
    EXPECT_EQ(renderer->sharedMaterial()->GetColor("_BaseColor"), (Color{1, 0, 0, 1}));
    EXPECT_EQ(renderer->meshName(), "wheel");
    EXPECT_FALSE(renderer->castShadows());

    auto* camera = world.Find("Widgets/MiniMap")->GetComponent<Camera>();
    EXPECT_EQ(camera->projection(), CameraProjection::Orthographic);
    EXPECT_EQ(camera->targetTexture(), "minimap");
    EXPECT_FLOAT_EQ(camera->orthographicSize(), 40.0f);
    auto* line = world.Find("Widgets/Route")->GetComponent<LineRenderer>();
    EXPECT_EQ(line->positionCount(), 2);
    EXPECT_FLOAT_EQ(line->endWidth(), 0.5f);
    EXPECT_FLOAT_EQ(world.Find("Widgets/Sun")->GetComponent<Light>()->intensity(), 1.2f);

    auto* music = world.Find("Widgets/Music")->GetComponent<AudioSource>();
    EXPECT_TRUE(music->mute());
    EXPECT_TRUE(music->loop());
    EXPECT_FLOAT_EQ(music->volume(), 0.5f);
    EXPECT_FLOAT_EQ(music->pitch(), 1.5f);
    // Gives the baseline for the last check: the source is idle after loading, so playback seen
    // later must come from the button press.
    EXPECT_FALSE(music->isPlaying());

    // The authored binding is live: pressing runs it even after the game's listeners are gone.
    button->SetInteractable(true);
    // The data authored this button as not interactable, hence the switch to true before pressing.
    // Clearing listeners leaves the authored binding in place, so Press still returns true and
    // starts the music.
    button->RemoveAllListeners();
    EXPECT_TRUE(button->Press());
    EXPECT_TRUE(music->isPlaying());
}

TEST(AuthoringTest, QualityLevelsComeFromProjectData) {
    QualitySettings quality;
    quality.LoadFromProjectFile(std::string(CARDRIVE_UI_TEST_DATA) + "/project.json");
    // Comparing whole vectors checks order as well as content: exactly two levels, Low at index 0
    // and High at index 1, so extra built-in levels left in the list would fail.
    EXPECT_EQ(quality.names(), (std::vector<std::string>{"Low", "High"}));
}

}  // namespace
}  // namespace cardrive::platform
