// One press, one click: the settings screen clicks through the scene's own click in every scene
// that opens it, and adds no click of its own on top.
#include <string>
#include <vector>

#include "settings/SettingsFixture.h"

namespace cardrive::testing {
namespace {

class SettingsClickTest : public SettingsFixture,
                          public ::testing::WithParamInterface<const char*> {
  protected:
    void Enter(const std::string& scene) {
        BootToGarage();
        if (scene == "Garage") return;
        ASSERT_TRUE(scenes->LoadSceneNow(scene));
        ASSERT_TRUE(RunUntil([&] {
            platform::GameObject* opener = Find("SettingsCanvas/SettingsButton");
            return opener && opener->ActiveInHierarchy();
        }));
    }
    // Every source of the world that plays the click clip, live or not.
    std::vector<platform::AudioSource*> ClickSources() const {
        std::vector<platform::AudioSource*> sources;
        world->FindObjectsOfType(sources, true);
        std::erase_if(sources, [](platform::AudioSource* s) {
            return s->clipName() != "generated:click" || s->gameObject().IsDestroyPending();
        });
        return sources;
    }
    int Sounding() const {
        int n = 0;
        for (platform::AudioSource* s : ClickSources()) n += s->isPlaying();
        return n;
    }
};

TEST_P(SettingsClickTest, EachPressOnTheSettingsScreenClicksOnce) {
    ASSERT_NO_FATAL_FAILURE(Enter(GetParam()));
    for (const char* button : {"SettingsCanvas/SettingsButton", "SettingsScreen/Panel/MusicToggle",
                               "SettingsScreen/Panel/CarToggle", "SettingsScreen/Panel/FxToggle",
                               "SettingsScreen/Panel/FxToggle", "SettingsScreen/Panel/MusicToggle",
                               "SettingsScreen/Panel/Back"}) {
        SCOPED_TRACE(button);
        for (platform::AudioSource* s : ClickSources()) s->Stop();
        ASSERT_TRUE(Press(button));
        EXPECT_EQ(Sounding(), 1) << "sources sounding the click as the press lands";
        Frames(1);
        EXPECT_EQ(Sounding(), 1) << "a frame later (the screen may have closed)";
    }
    EXPECT_EQ(CountRoots("SettingsScreen"), 0);
}

INSTANTIATE_TEST_SUITE_P(Scenes, SettingsClickTest, ::testing::Values("Garage", "City"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
}  // namespace cardrive::testing
