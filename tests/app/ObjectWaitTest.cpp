// `until-active` and `until-inactive` in a script: they end on the frame the object changes, and
// a wait that runs out names the path and says what it saw.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>

#include "ScriptRunner.h"
#include "platform/core/FrameSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace cardrive::testing {
namespace {

using platform::GameObject;
using platform::World;

// Does one thing to the world at the end of a given frame (counted from 1).
class Change : public platform::FrameSystem {
  public:
    int frame = 0;
    std::function<void(World&)> action;
    int frames = 0;
    void EndFrame(World& world) override {
        if (++frames == frame && action) action(world);
    }
};

struct WaitCase {
    const char* name;
    bool overlayActive;  // the overlay at the start
    int changeFrame;     // 0: nothing changes
    std::function<void(World&)> change;
    const char* script;
    int code;
    const char* message;  // part of the error output; empty when the script passes
    int framesRun;        // frames the script ran (when it passes)
};

void PrintTo(const WaitCase& c, std::ostream* out) {
    *out << c.name;
}

GameObject* Overlay(World& world) {
    return world.Find("Canvas/Overlay");
}

class ObjectWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(ObjectWaitTest, EndsWhenTheObjectChangesOrSaysWhatItSaw) {
    const WaitCase& c = GetParam();
    World world;
    GameObject* canvas = world.CreateGameObject("Canvas");
    world.CreateGameObject("Overlay", &canvas->transform())->SetActive(c.overlayActive);
    auto* change = static_cast<Change*>(world.AddSystem(std::make_unique<Change>()));
    change->frame = c.changeFrame;
    change->action = c.change;

    std::istringstream script(c.script);
    std::ostringstream out, err;
    app::ScriptHost host;
    host.out = &out;
    host.err = &err;
    EXPECT_EQ(app::RunScript(world, script, "wait.script", host), c.code) << err.str();
    if (c.code == app::ScriptPassed) {
        EXPECT_EQ(change->frames, c.framesRun) << "it ends on the frame the object changed";
    } else {
        EXPECT_NE(err.str().find(c.message), std::string::npos) << err.str();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ObjectWaitTest,
    ::testing::Values(
        WaitCase{"AlreadyActiveRunsNoFrame", true, 0, nullptr, "until-active Canvas/Overlay\n", 0,
                 "", 0},
        WaitCase{"BecomesActive", false, 7, [](World& w) { Overlay(w)->SetActive(true); },
                 "until-active Canvas/Overlay\n", 0, "", 7},
        WaitCase{"ParentDeactivated", true, 4, [](World& w) { w.Find("Canvas")->SetActive(false); },
                 "until-inactive Canvas/Overlay\n", 0, "", 4},
        WaitCase{"DestroyedCountsAsInactive", true, 5, [](World& w) { w.Destroy(Overlay(w)); },
                 "until-inactive Canvas/Overlay 2\n", 0, "", 5},
        WaitCase{"CreatedLater", false, 3,
                 [](World& w) { w.CreateGameObject("Panel", &w.Find("Canvas")->transform()); },
                 "until-active Canvas/Panel\n", 0, "", 3},
        WaitCase{"NeverActive", false, 0, nullptr, "frames 1\nuntil-active Canvas/Overlay 0.5\n", 1,
                 "wait.script:2: until-active: 'Canvas/Overlay' is still inactive after 0.5 s", 0},
        WaitCase{"NeverInactive", true, 0, nullptr, "until-inactive Canvas/Overlay 0.25\n", 1,
                 "wait.script:1: until-inactive: 'Canvas/Overlay' is still active after 0.25 s", 0},
        WaitCase{"GoneWhileAwaited", false, 2, [](World& w) { w.Destroy(Overlay(w)); },
                 "until-active Canvas/Overlay 0.2\n", 1,
                 "wait.script:1: until-active: 'Canvas/Overlay' went away after 0.2 s", 0},
        WaitCase{"MisspeltPath", true, 0, nullptr, "until-inactive Canvas/Overlya 0.2\n", 2,
                 "until-inactive: no object at 'Canvas/Overlya' within 0.2 s", 0},
        WaitCase{"BadTimeout", true, 0, nullptr, "until-inactive Canvas/Overlay soon\n", 2,
                 "wait.script:1: until-inactive: ", 0},
        WaitCase{"NoPath", true, 0, nullptr, "until-active\n", 2,
                 "until-active: takes 1 to 2 argument(s), got 0", 0}),
    [](const ::testing::TestParamInfo<WaitCase>& info) { return std::string(info.param.name); });

// Work for the main thread every frame until `frame`, as a load on a worker thread polls for its
// result; then the overlay comes.
void LoadUntil(World& world, std::uint64_t frame) {
    world.mainThread().Post(
        [&world, frame] {
            if (world.time().frameCount >= frame)
                Overlay(world)->SetActive(true);
            else
                LoadUntil(world, frame);
        },
        world.time().frameCount + 1);
}

// A load still in flight when the time-out's frames are used up is waited for (headless frames
// outrun a loaded machine's workers); an idle game gives up on the frame the time-out names.
TEST(ObjectWaitLoadTest, AWaitOutlastsItsFramesOnlyWhileWorkIsInFlight) {
    for (const bool loading : {true, false}) {
        SCOPED_TRACE(loading ? "a load in flight" : "nothing in flight");
        World world;
        GameObject* canvas = world.CreateGameObject("Canvas");
        world.CreateGameObject("Overlay", &canvas->transform())->SetActive(false);
        if (loading) LoadUntil(world, 45);
        std::istringstream script("until-active Canvas/Overlay 0.5\n");
        std::ostringstream out, err;
        app::ScriptHost host;
        host.out = &out;
        host.err = &err;
        const int code = app::RunScript(world, script, "wait.script", host);
        if (loading) {
            EXPECT_EQ(code, app::ScriptPassed) << err.str();
            EXPECT_GT(world.time().frameCount, 30u);
        } else {
            EXPECT_EQ(code, app::ScriptExpectationFailed);
            EXPECT_EQ(world.time().frameCount, 30u) << "0.5 s at 60 frames a second";
        }
    }
}

}  // namespace
}  // namespace cardrive::testing
