// The road between scenes: which operations show the overlay, the 200 ms of real time before
// a switch, the in-mission flag, state written right after a load request, and the spinner.
#include <glm/gtc/quaternion.hpp>

#include "ShellFixture.h"
#include "platform/app/AppPlatform.h"
#include "platform/core/Log.h"
#include "shell/Loader.h"
#include "shell/PopUpDialogs.h"
#include "shell/SceneLoaderSystem.h"
#include "shell/StringConstants.h"

namespace cardrive::testing {
namespace {

using platform::GameObject;

// Reads "CurrentChapter" when created, the way the career scene's starter does.
struct ChapterReader : platform::Component {
    // Static, so the value can be read without finding the component and outlives its scene. A
    // value of -1 means that no reader woke or that the key was missing.
    static inline int seen = -1;
    void Awake() override {
        // Awake is the earliest moment the new scene can look, so a key written too late would
        // show up here as -1 or as an old value.
        seen = world().services().prefs->GetInt(StringConstants::CurrentChapterKey, -1);
    }
};

// Boots straight into City, one of three scenes with the same flow objects. Carier adds the
// ChapterReader, whose type has to be handed over before Boot, because Boot copies registerTypes
// into the engine's options.
class SceneFlowTest : public ShellFixture {
  protected:
    void SetUp() override {
        registerTypes = [](platform::TypeRegistry& types) {
            types.RegisterComponent<ChapterReader>("ChapterReader");
        };
        WriteProject({"Start", "Garage", "City", "Carier"}, "Start");
        for (const char* name : {"Start", "Garage", "City"})
            WriteAsset(std::string("scenes/") + name + ".json", FlowScene());
        WriteAsset("scenes/Carier.json", FlowScene(false, R"(,
  { "name": "Reader", "components": [ { "type": "ChapterReader" } ] })"));
        Boot("City");
        // The value is shared by all tests in the process, so one test's reading must not reach
        // the next.
        ChapterReader::seen = -1;
    }

    // Looked up on every call, because a scene load replaces the Flow object. A reference kept
    // across a load would dangle.
    SceneLoaderSystem& Flow() { return *Find("Flow")->GetComponent<SceneLoaderSystem>(); }
    bool OverlayShown() { return Find("Ui/Overlay")->activeSelf(); }
};

// One way of asking for a scene change, with whether the overlay shows at once and which scene
// must be active afterwards.
struct ChangeCase {
    const char* name;
    std::function<void(SceneLoaderSystem&, platform::World&)> call;
    bool showsOverlay;
    const char* target;
};

TEST_F(SceneFlowTest, EachChangeShowsTheOverlayOrNotAndSwitchesNoEarlierThan200ms) {
    const ChangeCase cases[] = {
        {"LoadLevel", [](SceneLoaderSystem& f, platform::World&) { f.LoadLevel("Carier"); }, false,
         "Carier"},
        {"RestartScene",
         [](SceneLoaderSystem&, platform::World& w) { SceneLoaderSystem::RestartScene(w); }, false,
         "City"},
        {"LoadMenu", [](SceneLoaderSystem& f, platform::World&) { f.LoadMenu(); }, true, "Garage"},
        {"LoadCity", [](SceneLoaderSystem& f, platform::World&) { f.LoadCity(); }, true, "City"},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a freshly loaded City, since the one before it ended in another
        // scene.
        ASSERT_TRUE(scenes->LoadSceneNow("City"));
        GameObject* oldFlow = Find("Flow");
        // Unscaled time is compared, as the wait is promised in real time whatever the time scale.
        const double asked = world->time().unscaledTime;
        c.call(Flow(), *world);
        EXPECT_EQ(OverlayShown(), c.showsOverlay);
        // 11 frames are 183 ms: the scene that asked must still be there, however quick the load.
        for (int i = 0; i < 11; ++i) {
            Frames(1);
            // Frames alone pass quickly in a test. The sleep gives the load real time to finish,
            // so a switch that does not wait for the 200 ms would show up as a replaced Flow.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        EXPECT_EQ(Find("Flow"), oldFlow);
        // RestartScene and LoadCity end in a scene with the same name as the old one, so only a
        // different Flow object proves that the switch took place.
        ASSERT_TRUE(RunUntilRebuilt("Flow", oldFlow));
        EXPECT_EQ(scenes->ActiveSceneName(), c.target);
        EXPECT_GE(world->time().unscaledTime - asked, 0.2);
        // The new scene's overlay is its own, and hidden.
        EXPECT_NE(Find("Flow"), oldFlow);
        EXPECT_FALSE(OverlayShown());
    }
}

TEST_F(SceneFlowTest, AChangeWhilePausedCompletesAndKeepsTheGamePaused) {
    // With a time scale of 0 scaled time stands still, and a wait measured in it would never end.
    world->time().timeScale = 0.0f;
    Flow().LoadMenu();
    ASSERT_TRUE(RunUntilScene("Garage"));
    EXPECT_EQ(world->time().timeScale, 0.0f);
}

// Checks the flag directly after each call, with no frame in between, so it is the request that
// clears the flag and not the arrival of the new scene.
TEST_F(SceneFlowTest, OnlyLoadMenuClearsTheInMissionFlag) {
    GameBehavior::IsInMission = true;
    Flow().LoadCity();
    Flow().LoadLevel("Carier");
    SceneLoaderSystem::RestartScene(*world);
    EXPECT_TRUE(GameBehavior::IsInMission);
    Flow().LoadMenu();
    EXPECT_FALSE(GameBehavior::IsInMission);
    // Also when no mission runs.
    Flow().LoadMenu();
    EXPECT_FALSE(GameBehavior::IsInMission);
}

TEST_F(SceneFlowTest, AKeyWrittenRightAfterLoadLevelIsSeenByTheNewScene) {
    // No frame runs between the request and the write. The switch comes at least 200 ms later, so
    // the reader wakes after the 4 is stored; a switch inside LoadLevel would have made it read
    // -1.
    Flow().LoadLevel(StringConstants::CarierSceneKey);
    prefs->SetInt(StringConstants::CurrentChapterKey, 4);
    ASSERT_TRUE(RunUntilScene("Carier"));
    EXPECT_EQ(ChapterReader::seen, 4);
}

TEST_F(SceneFlowTest, RestartReloadsWhicheverSceneIsActiveAndRemovesItsObjects) {
    // Garage is neither the start scene nor the one booted, so a restart that went back to either
    // would fail the name check.
    ASSERT_TRUE(scenes->LoadSceneNow("Garage"));
    GameObject* flow = Find("Flow");
    // Created at run time and absent from the scene file, so a rebuilt scene must not contain it.
    GameObject* dialog = world->CreateGameObject("SomeDialog");
    // TryAgain is the dialog's own way to restart the active scene.
    dialog->AddComponent<InternetPopUp>()->TryAgain();
    ASSERT_TRUE(RunUntilRebuilt("Flow", flow));
    EXPECT_EQ(scenes->ActiveSceneName(), "Garage");
    EXPECT_EQ(Find("SomeDialog"), nullptr);
}

TEST_F(SceneFlowTest, AnUnknownSceneSwitchesNothingAndLeavesTheOverlayUp) {
    platform::LogCapture log;
    // LoadLevel does not show the overlay itself, so it is raised by hand to see that the failed
    // load leaves it alone.
    Flow()._sceneLoader->StartLoading();
    Flow().LoadLevel("Nowhere");
    // 30 frames are 500 ms, well past the 200 ms wait, so a switch that was going to happen would
    // have happened.
    Frames(30);
    EXPECT_EQ(scenes->ActiveSceneName(), "City");
    EXPECT_TRUE(OverlayShown());
    EXPECT_TRUE(log.Contains("Nowhere"));
}

TEST_F(SceneFlowTest, TheStorePageAndAddressesGoToThePlatformAndUnsafeOnesAreRefused) {
    std::vector<std::string> opened;
    // Takes the place of the system's opener and records each address that gets through.
    app->SetOpener([&](const std::string& a) {
        opened.push_back(a);
        return true;
    });
    Flow().OpenRateUs();
    Flow().OpenURL("https://example.com/privacy");
    // These three must not reach the opener: text that begins with a dash, empty text, and an http
    // address with a line break in it.
    Flow().OpenURL("--help");
    Flow().OpenURL("");
    Flow().OpenURL("http://example.com/\nrm");
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.com/cardrive",
                                                "https://example.com/privacy"}));
}

// Rate us opens the project's store page, and only an https one: a store scheme or a missing
// setting means nothing on a desktop, and is named in the log instead.
TEST(RateUsTest, OpensTheStorePageOfTheProjectOnlyWhenItIsHttps) {
    // One value of the project's store setting, and whether the page opens with it.
    struct Case {
        const char* storeUrl;
        bool opens;
    };
    for (const Case& c : {Case{"https://example.com/cardrive", true}, Case{"", false},
                          Case{"market://details?id=com.cardrive.game", false},
                          Case{"http://example.com/cardrive", false}}) {
        SCOPED_TRACE(c.storeUrl);
        platform::World world;
        platform::AppConfig config;
        config.storeUrl = c.storeUrl;
        // The world owns the system; this pointer only borrows it and is valid while the world
        // lives.
        auto* app = static_cast<platform::AppPlatform*>(
            world.AddSystem(std::make_unique<platform::AppPlatform>(config)));
        std::vector<std::string> opened;
        app->SetOpener([&](const std::string& a) {
            opened.push_back(a);
            return true;
        });
        platform::LogCapture log;
        // The component stands alone, with no loader and no scene: opening the store page needs
        // only the AppPlatform and its config.
        world.CreateGameObject("Flow")->AddComponent<SceneLoaderSystem>()->OpenRateUs();
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        if (c.opens) {
            EXPECT_EQ(opened.front(), c.storeUrl);
        } else {
            EXPECT_TRUE(log.Contains("storeUrl"));
        }
    }
}

TEST_F(SceneFlowTest, TheSpinnerWaitsAFrameAndStandsStillWhilePaused) {
    GameObject* spinner = Find("Ui/Overlay/Spinner");
    // glm::angle gives the size of the rotation and not its direction, so a spinner turning the
    // other way would pass too.
    auto angle = [&] { return glm::degrees(glm::angle(spinner->transform().LocalRotation())); };
    Find("Ui/Overlay")->SetActive(true);
    EXPECT_FLOAT_EQ(angle(), 0.0f);
    // 60 frames make one second of game time, in which the spinner turns 50 degrees.
    Frames(60);
    EXPECT_NEAR(angle(), 50.0f, 0.01f);
    const float before = angle();
    // The frames still run while paused, so a spinner driven by real time would move on and fail
    // the check below.
    world->time().timeScale = 0.0f;
    Frames(30);
    EXPECT_FLOAT_EQ(angle(), before);
}

}  // namespace
}  // namespace cardrive::testing
