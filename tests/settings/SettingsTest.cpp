// Settings in the shipped garage: what a fresh installation stores, what the screen shows and
// changes, what is heard and drawn, and what a restart keeps.
#include <optional>

#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/PlayerActions.h"
#include "settings/SettingsFixture.h"
#include "settings/SettingsValue.h"

namespace cardrive::testing {
namespace {

using SettingsTest = SettingsFixture;

TEST_F(SettingsTest, AFreshInstallationStoresItsDefaultsOnceTheSceneStarts) {
    // This first run only provides the installation to which the scene is added; the checks begin
    // with the boot into Quiet.
    Boot();
    // A scene with settings but no car: the car sound switch is stored only for a car.
    AddScene("Quiet", R"({"name": "Settings", "components": [{"type": "SettingsController"}]})");
    ShutDown();
    Boot("Quiet");
    Frames(1);
    EXPECT_EQ(QualityLevel(), 1);
    // The fallback of -1 is none of the expected values, so a key that was never written cannot
    // pass for a stored default.
    EXPECT_EQ(prefs->GetInt(StringConstants::FxToggle, -1), 3);
    EXPECT_EQ(prefs->GetInt(StringConstants::MusicToggle, -1), 3);
    EXPECT_EQ(prefs->GetFloat(StringConstants::MusicVolume, -1), 1.0f);
    EXPECT_EQ(prefs->GetFloat(StringConstants::FxVolume, -1), 1.0f);
    EXPECT_EQ(prefs->GetInt(StringConstants::QualityLevel, -1), 1);
    EXPECT_FALSE(prefs->HasKey(StringConstants::CarToggle));
    EXPECT_FALSE(prefs->HasKey(StringConstants::CarVolume));

    ShutDown();
    BootToGarage();
    // The same installation now enters a scene with a car, and the switch that was absent above
    // gets stored.
    EXPECT_EQ(prefs->GetInt(StringConstants::CarToggle, -1), 3);
    EXPECT_FALSE(prefs->HasKey(StringConstants::CarVolume));
}

// An empty optional leaves that key unwritten; the two read values are what SettingsValue::Read
// must then return.
struct VolumeCase {
    const char* name;
    std::optional<float> music, fx;
    float musicRead, fxRead;
};

class SettingsVolumeKeysTest : public SettingsFixture,
                               public ::testing::WithParamInterface<VolumeCase> {};

// The effects volume has a key of its own; an installation that stored only the shared music
// volume keeps it for both.
TEST_P(SettingsVolumeKeysTest, EachVolumeReadsItsOwnKeyOrTheOldSharedOne) {
    const VolumeCase& c = GetParam();
    Boot();
    if (c.music) prefs->SetFloat("MusicVolume", *c.music);
    if (c.fx) prefs->SetFloat("FxVolume", *c.fx);
    // Reads straight from the preferences, so the fallback is tested apart from the screen and its
    // sliders.
    const SettingsValue v = SettingsValue::Read(*prefs);
    EXPECT_FLOAT_EQ(v.musicVolumeValue, c.musicRead);
    EXPECT_FLOAT_EQ(v.fxVolumeValue, c.fxRead);
}

// The fallback runs one way. With music alone at 0.3 both volumes read 0.3, but with effects alone
// at 0.6 music reads its default of 1.0 and not 0.6.
INSTANTIATE_TEST_SUITE_P(Keys, SettingsVolumeKeysTest,
                         ::testing::Values(VolumeCase{"Fresh", {}, {}, 1.0f, 1.0f},
                                           VolumeCase{"OnlyTheOldSharedKey", 0.3f, {}, 0.3f, 0.3f},
                                           VolumeCase{"Both", 0.3f, 0.8f, 0.3f, 0.8f},
                                           VolumeCase{"OnlyEffects", {}, 0.6f, 1.0f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsTest, TheScreenShowsTheStoredValuesAndTheQualityNames) {
    Boot();
    // Written between boot and garage, so the values are in place before the garage's settings
    // controller reads them.
    prefs->SetFloat("MusicVolume", 0.25f);
    prefs->SetInt(StringConstants::FxToggle, 0);
    EnterGarage();
    ASSERT_TRUE(OpenScreen());
    EXPECT_FLOAT_EQ(SliderAt("MusicVolume").value(), 0.25f);
    // Carried over from the shared key of older installations.
    EXPECT_FLOAT_EQ(SliderAt("FxVolume").value(), 0.25f);
    // Compared with the render system's own list, so the dropdown cannot drift from the levels
    // that can really be chosen.
    EXPECT_EQ(Quality().options(), platform::RenderSystem::Of(*world).quality().names());
    EXPECT_EQ(Quality().value(), 1);
    EXPECT_EQ(Quality().SelectedText(), "Medium");
    auto* fxIcon = Find("SettingsScreen/Panel/FxToggle/Icon")->GetComponent<platform::Image>();
    auto* musicIcon =
        Find("SettingsScreen/Panel/MusicToggle/Icon")->GetComponent<platform::Image>();
    // The two icons differ because effects were stored as 0 while music was left to its default,
    // which is on.
    EXPECT_NE(fxIcon->sprite().path.find("switch_off"), std::string::npos);
    EXPECT_NE(musicIcon->sprite().path.find("switch_on"), std::string::npos);
}

TEST_F(SettingsTest, ChangesAreHeardAndDrawnAtOnceAndStored) {
    BootToGarage();
    // The source's own volume is the base of the sums below: the gain heard is this value times
    // the group's volume, so a slider at 0.4 must give musicLevel * 0.4.
    const float musicLevel = Source("Sounds/Music").volume();
    ASSERT_GT(Gain("Sounds/Music"), 0.0f);
    ASSERT_TRUE(OpenScreen());

    ASSERT_TRUE(platform::PlayerActions::SetSlider(SliderAt("MusicVolume"), 0.4f));
    EXPECT_FLOAT_EQ(Gain("Sounds/Music"), musicLevel * 0.4f);
    EXPECT_FLOAT_EQ(Gain("Sounds/Click"), Source("Sounds/Click").volume());
    EXPECT_FLOAT_EQ(prefs->GetFloat("MusicVolume", -1), 0.4f);
    // Effects must have a stored value of their own by now. If the key were missing, the next read
    // would fall back to the shared one and effects would drop to 0.4 along with the music.
    EXPECT_FLOAT_EQ(prefs->GetFloat("FxVolume", -1), 1.0f);

    ASSERT_TRUE(platform::PlayerActions::SetSlider(SliderAt("FxVolume"), 0.5f));
    EXPECT_FLOAT_EQ(Gain("Sounds/Tick"), Source("Sounds/Tick").volume() * 0.5f);
    // The reverse direction: moving the effects slider leaves the stored music volume alone.
    EXPECT_FLOAT_EQ(prefs->GetFloat("MusicVolume", -1), 0.4f);

    ASSERT_TRUE(Press("SettingsScreen/Panel/FxToggle"));
    EXPECT_EQ(prefs->GetInt(StringConstants::FxToggle, -1), 0);
    EXPECT_EQ(Gain("Sounds/Click"), 0.0f);
    // Effects the lists do not name follow the switch too (a screen's own sound).
    auto* loose = world->CreateGameObject("Loose")->AddComponent<platform::AudioSource>();
    EXPECT_EQ(platform::AudioSystem::Of(*world).GainOf(*loose), 0.0f);
    // Effects are now silent, so sound from the music shows that the switches work per group.
    EXPECT_GT(Gain("Sounds/Music"), 0.0f);
    ASSERT_TRUE(Press("SettingsScreen/Panel/MusicToggle"));
    EXPECT_EQ(Gain("Sounds/Music"), 0.0f);
    EXPECT_EQ(prefs->GetInt(StringConstants::MusicToggle, -1), 0);

    ASSERT_TRUE(platform::PlayerActions::ChooseDropdown(Quality(), 2));
    EXPECT_EQ(QualityLevel(), 2);
    EXPECT_EQ(prefs->GetInt(StringConstants::QualityLevel, -1), 2);
}

TEST_F(SettingsTest, ARestartKeepsAndAppliesEverySetting) {
    BootToGarage();
    ASSERT_TRUE(OpenScreen());
    ASSERT_TRUE(platform::PlayerActions::SetSlider(SliderAt("MusicVolume"), 0.3f));
    ASSERT_TRUE(platform::PlayerActions::SetSlider(SliderAt("FxVolume"), 0.7f));
    // Music and car are switched off and effects left on, so a restart that restored one state for
    // all of them would be noticed.
    ASSERT_TRUE(Press("SettingsScreen/Panel/MusicToggle"));
    ASSERT_TRUE(Press("SettingsScreen/Panel/CarToggle"));
    ASSERT_TRUE(platform::PlayerActions::ChooseDropdown(Quality(), 2));
    ASSERT_TRUE(Press("SettingsScreen/Panel/Back"));
    // Ends the running game, so what the next boot shows can come only from what was stored.
    ShutDown();

    Boot();
    // Drawn at the stored level from the start, before any scene with settings.
    EXPECT_EQ(QualityLevel(), 2);
    EnterGarage();
    // Volume and mute are read separately: a muted group must still remember its 0.3, or switching
    // music back on would lose the player's setting.
    const auto& levels = platform::AudioSystem::Of(*world).levels();
    EXPECT_FLOAT_EQ(levels.Volume(platform::AudioGroup::Music), 0.3f);
    EXPECT_FLOAT_EQ(levels.Volume(platform::AudioGroup::Effects), 0.7f);
    EXPECT_TRUE(levels.Muted(platform::AudioGroup::Music));
    EXPECT_FALSE(levels.Muted(platform::AudioGroup::Effects));
    EXPECT_EQ(prefs->GetInt(StringConstants::CarToggle, -1), 0);
    ASSERT_TRUE(OpenScreen());
    EXPECT_FLOAT_EQ(SliderAt("MusicVolume").value(), 0.3f);
    EXPECT_FLOAT_EQ(SliderAt("FxVolume").value(), 0.7f);
    EXPECT_EQ(Quality().value(), 2);
}

TEST_F(SettingsTest, AStoredLevelOutsideTheListIsReplacedByTheOneInUse) {
    Boot();
    prefs->SetInt(StringConstants::QualityLevel, 9);
    EnterGarage();
    EXPECT_EQ(QualityLevel(), 2);
    // The bad number is overwritten and not just ignored: 9 is stored, level 2 is in use, and 2 is
    // what the store then holds.
    EXPECT_EQ(prefs->GetInt(StringConstants::QualityLevel, -1), 2);
}

TEST_F(SettingsTest, APlacedScreenOpenedAgainAddsNoSecondListener) {
    BootToGarage();
    SettingsController& controller = *Controller();
    // Builds the screen beforehand and hands it to the controller, so that SpawnSettings finds one
    // already in place.
    auto* screen = platform::InstantiateAs<SettingsUI>(*world, controller._settingsVisualsPrefab);
    ASSERT_TRUE(screen);
    controller._settingsVisualsObject = platform::Ref<SettingsUI>(screen);
    for (int i = 0; i < 3; ++i) {
        controller.SpawnSettings();
        // Hidden directly and not through the return button, so nothing done on leaving can remove
        // listeners between openings.
        screen->gameObject().SetActive(false);
    }
    controller.SpawnSettings();
    EXPECT_TRUE(screen->gameObject().activeSelf());
    // After four calls of SpawnSettings a listener added on each would count 4, and one move of
    // the slider would be handled four times.
    EXPECT_EQ(screen->_musicVolumeSlider->onValueChanged.ListenerCount(), 1u);
    EXPECT_EQ(screen->_fxVolumeSlider->onValueChanged.ListenerCount(), 1u);
    EXPECT_EQ(screen->_qualityState->onValueChanged.ListenerCount(), 1u);
    EXPECT_EQ(screen->_returnButton->onClick.ListenerCount(), 1u);
    // Refilling must replace the options; appending would make the list grow with each opening.
    EXPECT_EQ(screen->_qualityState->options().size(),
              platform::RenderSystem::Of(*world).quality().names().size());
    EXPECT_EQ(screen->_qualityState->value(), 1);

    // Leaving shows what the controller hid again.
    Find("SettingsCanvas/SettingsButton")->SetActive(false);
    // The button was switched off by hand just above, so finding it active afterwards proves that
    // leaving the screen turned it on.
    ASSERT_TRUE(screen->_returnButton->Press());
    EXPECT_TRUE(Find("SettingsCanvas/SettingsButton")->activeSelf());
}

TEST_F(SettingsTest, TheCarSwitchBeforeAnyCarIsOnlyStored) {
    Boot();
    AddScene("Quiet", R"({"name": "Settings", "components": [{"type": "SettingsController"}]})");
    ShutDown();
    Boot("Quiet");
    // Called on the controller directly, with no car in the scene: the switch has nothing to mute
    // and must still reach the store.
    Controller()->ToggleCar(false);
    EXPECT_EQ(prefs->GetInt(StringConstants::CarToggle, -1), 0);
}

}  // namespace
}  // namespace cardrive::testing
