// A steady frame of the shipped game allocates nothing on the heap: the garage with its car out
// and the banner on show, the same with the pointer moving over its buttons, and with each tune
// shop open after a preview. The game is booted the way the application does it, and the main
// thread's allocations are counted by replacing the global allocator for this test program.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "GameEngine.h"
#include "city/MissionFinder.h"
#include "garage/CarSpawner.h"
#include "platform/ads/AdSdk.h"
#include "platform/app/AppPlatform.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/PlayerActions.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "platform/vehicle/VehicleController.h"
#include "shell/GameBehavior.h"
#include "support/AllocationCounter.h"

namespace cardrive::testing {
namespace {

using namespace cardrive::platform;

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCountedFrames = 300;

class FrameAllocationTest : public ::testing::Test {
  protected:
    FrameAllocationTest() {
        std::random_device rd;
        _dataDir = std::filesystem::temp_directory_path() /
                   ("cardrive-frame-" + std::to_string(rd()) + std::to_string(rd()));
        GameBehavior::IsInMission = false;
    }
    ~FrameAllocationTest() override {
        game.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }

    // As the application starts: the same services, systems and start scene.
    void Boot() {
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _dataDir.string();
        options.probeUrl = "";
        game = std::make_unique<GameEngine>(options);
        ASSERT_TRUE(game->IsReady());
        world = &game->world();
        scenes = &game->scenes();
        game->platform().SetOpener([](const std::string&) { return true; });
        ASSERT_TRUE(scenes->LoadSceneNow("Start"));
    }

    // Frames with a moment each for the workers, until the condition holds or time runs out.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds = 10.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            world->RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    void SettleFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    // The garage with its car out and the banner shown, then a while for anything late.
    void EnterGarage() {
        Boot();
        ASSERT_TRUE(RunUntil(
            [&] { return scenes->ActiveSceneName() == "Garage" && world->FindWithTag("Player"); }));
        ASSERT_TRUE(RunUntil([&] { return AdSdk::Of(*world)->IsShowing(AdType::BannerTop); }));
        SettleFor(2.0);
    }

    // Allocations on this thread over the counted frames; `eachFrame` runs before each.
    template <class EachFrame>
    int CountSteadyFrames(EachFrame eachFrame) {
        AllocationCounter::Start();
        for (int i = 0; i < kCountedFrames; ++i) {
            eachFrame();
            world->RunFrame(kFrame);
        }
        return AllocationCounter::Stop();
    }
    int CountSteadyFrames() {
        return CountSteadyFrames([] {});
    }

    std::unique_ptr<GameEngine> game;
    World* world = nullptr;
    SceneManager* scenes = nullptr;

  private:
    std::filesystem::path _dataDir;
};

#if defined(__SANITIZE_ADDRESS__)
#define SKIP_UNDER_SANITIZER() GTEST_SKIP() << "the sanitizer owns the allocator"
#else
#define SKIP_UNDER_SANITIZER() (void)0
#endif

// The zero counts below mean something only if the counter sees allocations at all.
TEST(AllocationCounterTest, SeesAnAllocationOnThisThread) {
    SKIP_UNDER_SANITIZER();
    AllocationCounter::Start();
    auto allocated = std::make_unique<int>(7);
    EXPECT_EQ(AllocationCounter::Stop(), 1);
    EXPECT_EQ(*allocated, 7);
}

TEST_F(FrameAllocationTest, GarageWithItsCarOutAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    ASSERT_NO_FATAL_FAILURE(EnterGarage());
    EXPECT_EQ(CountSteadyFrames(), 0);
    EXPECT_EQ(scenes->ActiveSceneName(), "Garage");
}

// A car driving through the city: the distance counted and the route guide drawn, frame after
// frame, with nothing allocated.
TEST_F(FrameAllocationTest, DrivingThroughTheCityAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    ASSERT_NO_FATAL_FAILURE(EnterGarage());
    ASSERT_TRUE(scenes->LoadSceneNow("City"));
    ASSERT_TRUE(RunUntil([&] { return world->FindWithTag("Player") != nullptr; }));
    PlayerInput* input = PlayerInput::Of(*world);
    ASSERT_NE(input, nullptr);
    input->Hold(VehicleInputs{.throttle = 0.6f});
    world->Find("RouteGuide")->GetComponent<MissionFinder>()->TogglePath(true);
    SettleFor(3.0);  // the counting routines start a second into the style
    const float before = world->FindWithTag("Player")->transform().Position().z;
    EXPECT_EQ(CountSteadyFrames(), 0);
    EXPECT_GT(world->FindWithTag("Player")->transform().Position().z, before + 5.0f)
        << "the car drove while counted";
    EXPECT_GT(world->Find("RouteGuide")->GetComponent<LineRenderer>()->positionCount(), 1);
    EXPECT_GT(game->prefs().GetFloat("DriveCount", 0.0f), 0.0f);
}

// The window hit-tests on every move of the mouse: a pointer wandering over the garage's
// buttons costs nothing either.
TEST_F(FrameAllocationTest, PointerMovingOverTheGarageAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    ASSERT_NO_FATAL_FAILURE(EnterGarage());
    GameObject* paint = world->Find("Canvas/TuneMenu/PaintButton");
    ASSERT_TRUE(paint && paint->GetComponent<RectTransform>());
    const glm::vec2 over =
        glm::vec2(paint->GetComponent<RectTransform>()->WorldPointAt({0.5f, 0.5f}));
    const glm::vec2 away = {1.0f, 1.0f};
    Selectable* const expected = paint->GetComponent<Button>();
    UiSystem::Of(*world).HitTest(*world, over);  // the pointer has been here before
    int frame = 0;
    int wrongHits = 0;
    const int allocations = CountSteadyFrames([&] {
        const bool onButton = frame++ % 2 == 0;
        Selectable* hit = UiSystem::Of(*world).HitTest(*world, onButton ? over : away);
        if (onButton && hit != expected) ++wrongHits;
    });
    EXPECT_EQ(allocations, 0);
    EXPECT_EQ(wrongHits, 0);
}

// The prize strip scrolling, ticking and slowing down: every physics step casts the marker ray
// and counts slots.
TEST_F(FrameAllocationTest, SpinningPrizeStripAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    ASSERT_NO_FATAL_FAILURE(EnterGarage());
    game->prefs().SetInt("CaseAccess", 3);
    ASSERT_TRUE(world->Find("PrizeCaseCanvas/PrizeCaseButton")->GetComponent<Button>()->Press());
    SettleFor(0.3);
    ASSERT_TRUE(world->Find("PrizeCase/SpinButton")->GetComponent<Button>()->Press());
    SettleFor(0.5);  // the tick's sound is made on its first play
    const float before = world->Find("PrizeCase/Strip")->transform().Position().x;
    AllocationCounter::Start();
    for (int i = 0; i < 90; ++i) world->RunFrame(kFrame);
    const int allocations = AllocationCounter::Stop();
    EXPECT_EQ(allocations, 0);
    // Counted while it was still on its way.
    EXPECT_LT(world->Find("PrizeCase/Strip")->transform().Position().x, before - 1000.0f);
    EXPECT_FALSE(world->Find("ClaimPanel")->activeSelf());
}

// A shop opened from the tune menu, with one preview chosen as a player would.
struct ShopCase {
    const char* name;
    const char* menuButton;  // under Canvas/TuneMenu
    const char* preview;     // the colour picker, or the list of item buttons
    int item;                // which item button previews; -1 for the picker
};
// Named by the case, so the test's listing reads (and stays the same from run to run).
void PrintTo(const ShopCase& c, std::ostream* os) {
    *os << c.name;
}

class ShopFrameAllocationTest : public FrameAllocationTest,
                                public ::testing::WithParamInterface<ShopCase> {};

TEST_P(ShopFrameAllocationTest, OpenShopAfterAPreviewAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    const ShopCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(EnterGarage());
    GameObject* open = world->Find(std::string("Canvas/TuneMenu/") + c.menuButton);
    ASSERT_TRUE(open && open->GetComponent<Button>());
    ASSERT_TRUE(PlayerActions::Press(*open->GetComponent<Button>()));
    GameObject* preview = world->Find(c.preview);
    ASSERT_TRUE(preview && preview->ActiveInHierarchy()) << c.preview;
    if (c.item < 0) {
        ASSERT_TRUE(preview->GetComponent<ColorPicker>());
        ASSERT_TRUE(PlayerActions::PickColor(*preview->GetComponent<ColorPicker>(),
                                             Color{0.9f, 0.5f, 0.1f, 1.0f}));
    } else {
        ASSERT_LT(c.item, preview->transform().ChildCount());
        auto* item = preview->transform().Child(c.item)->Owner().GetComponent<Button>();
        ASSERT_TRUE(item);
        ASSERT_TRUE(PlayerActions::Press(*item));
    }
    SettleFor(1.0);
    EXPECT_EQ(CountSteadyFrames(), 0);
    EXPECT_TRUE(preview->ActiveInHierarchy());
}

INSTANTIATE_TEST_SUITE_P(
    Shops, ShopFrameAllocationTest,
    ::testing::Values(ShopCase{"Paint", "PaintButton", "ColorShop/Panel/Picker", -1},
                      ShopCase{"Glass", "GlassButton", "ColorShop/Panel/Picker", -1},
                      ShopCase{"Neon", "NeonButton", "ColorShop/Panel/Picker", -1},
                      ShopCase{"Material", "MaterialButton", "ItemShop/Panel/Items", 3},
                      ShopCase{"Rims", "RimsButton", "ItemShop/Panel/Items", 2}),
    [](const ::testing::TestParamInfo<ShopCase>& info) { return std::string(info.param.name); });

// Driving round the proving ground, turning and sliding: the car's steps, its wheels' rays and
// contact reports, the sounds that follow its revolutions and the camera behind it.
TEST_F(FrameAllocationTest, DrivingOnTheProvingGroundAllocatesNothing) {
    SKIP_UNDER_SANITIZER();
    Boot();
    ASSERT_TRUE(RunUntil([&] { return scenes->ActiveSceneName() == "Garage"; }));
    ASSERT_TRUE(scenes->LoadSceneNow("ProvingGround"));
    auto car = [&]() -> VehicleController* {
        auto* spawner = world->FindObjectOfType<CarSpawner>();
        return spawner ? spawner->currentCar() : nullptr;
    };
    ASSERT_TRUE(RunUntil([&] { return car() != nullptr; }));
    // Up to speed, and a slide on the handbrake: every sound of the car is made once.
    PlayerInput::Of(*world)->Hold({0.6f, 0.0f, 0.4f, 0.0f});
    SettleFor(3.0);
    PlayerInput::Of(*world)->Hold({0.6f, 0.0f, 1.0f, 1.0f});
    SettleFor(1.0);
    PlayerInput::Of(*world)->Hold({0.6f, 0.0f, 0.4f, 0.0f});
    SettleFor(2.0);
    ASSERT_GT(car()->SpeedKmh(), 20.0f);
    EXPECT_EQ(CountSteadyFrames(), 0);
    EXPECT_GT(car()->SpeedKmh(), 20.0f) << "it was still driving";
}

}  // namespace
}  // namespace cardrive::testing
