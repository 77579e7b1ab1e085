/*
 * Checks when a coroutine started on a component moves on, and what brings it to an end. The
 * routines in Host append lines to its log around each kind of wait, mostly with the frame number,
 * so comparing the log checks order and timing together. Starting a routine runs it at once up to
 * its first wait; after that it advances while the test runs frames on the World, so a test must
 * run frames before it expects further lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace cardrive::platform;

namespace {

// The expected frame numbers rest on this length: 0.5 s is 30 frames and 0.2 s is 12, so changing
// it changes the logs.
constexpr float kFrame = 1.0f / 60.0f;

struct Op : AsyncOperation {
    bool done = false;
    bool IsDone() const override { return done; }
};

struct Host : Component {
    std::vector<std::string> log;
    // Zero before the first RunFrame, then n during the nth frame and until the next one begins.
    std::uint64_t Frame() const { return world().time().frameCount; }

    // Waits after the last step too, so Steps(2) logs step0, step1 and end in three separate runs
    // of the body.
    Routine Steps(int count) {
        for (int i = 0; i < count; ++i) {
            log.push_back("step" + std::to_string(i) + "@" + std::to_string(Frame()));
            co_await NextFrame{};
        }
        log.push_back("end");
    }
    Routine Scaled(double seconds) {
        co_await WaitSeconds{seconds};
        log.push_back("scaled@" + std::to_string(Frame()));
    }
    Routine Real(double seconds) {
        co_await WaitRealSeconds{seconds};
        log.push_back("real@" + std::to_string(Frame()));
    }
    Routine Await(std::shared_ptr<Op> op) {
        co_await WaitFor{op};
        log.push_back("op@" + std::to_string(Frame()));
    }
    // The routine alone owns the operation, as a request made inside a routine is.
    Routine AwaitOwnRequest(std::weak_ptr<Op>& seen, long& countAfter) {
        // seen and countAfter are references, which a coroutine does not copy, so the caller's
        // variables must outlive the routine.
        auto op = std::make_shared<Op>();
        seen = op;
        co_await WaitFor{op};
        // The WaitFor temporary is gone by now, so a count above 1 would mean that something else
        // still holds the operation.
        countAfter = op.use_count();
        log.push_back("own op done");
    }
    Routine Child() {
        log.push_back("child begins");
        co_await NextFrame{};
        log.push_back("child ends");
    }
    Routine Parent() {
        log.push_back("parent begins");
        co_await Child();
        log.push_back("parent resumes");
    }
    Routine Physics(int steps) {
        for (int i = 0; i < steps; ++i) co_await NextFixedStep{};
        log.push_back("physics@" + std::to_string(Frame()));
    }
};

// gtest builds a new fixture for each test, so the log and the frame count start fresh. world must
// be declared before host, whose initializer uses it.
struct Fixture : ::testing::Test {
    World world;
    Host* host = world.CreateGameObject("host")->AddComponent<Host>();
};

}  // namespace

using RoutineTest = Fixture;

TEST_F(RoutineTest, FirstStepRunsAtOnceAndEachWaitTakesAFrame) {
    world.RunFrame(kFrame);
    host->StartRoutine(host->Steps(2));
    EXPECT_EQ(host->log, (std::vector<std::string>{"step0@1"}));
    world.RunFrame(kFrame);
    world.RunFrame(kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"step0@1", "step1@2", "end"}));
    EXPECT_EQ(world.routines().ActiveCount(), 0u);  // frames freed when done
}

TEST_F(RoutineTest, CreatedRoutineWaitsUntilStarted) {
    Routine pending = host->Steps(1);
    world.RunFrames(3, kFrame);
    EXPECT_TRUE(host->log.empty());
    host->StartRoutine(std::move(pending));
    EXPECT_EQ(host->log.size(), 1u);
}

// With the scale at 0 the scaled clock stands still for 60 frames, while the real wait ends at
// frame 30. The scaled wait then needs its full 30 frames: 60 + 30 = 90.
TEST_F(RoutineTest, ScaledWaitsFreezeAtTimeScaleZeroRealWaitsDoNot) {
    host->StartRoutine(host->Scaled(0.5));
    host->StartRoutine(host->Real(0.5));
    world.time().timeScale = 0.0f;
    world.RunFrames(60, kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@30"}));
    world.time().timeScale = 1.0f;
    world.RunFrames(30, kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"real@30", "scaled@90"}));
}

TEST_F(RoutineTest, AWaitNeverEndsInTheFrameItBegan) {
    host->StartRoutine(host->Scaled(0.0));
    EXPECT_TRUE(host->log.empty());
    world.RunFrame(kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"scaled@1"}));
}

TEST_F(RoutineTest, WaitSecondsResumesOnTheFirstFrameTheTimeHasPassed) {
    // 0.2 s at 60 frames a second is frame 12.
    host->StartRoutine(host->Scaled(0.2));
    world.RunFrames(11, kFrame);
    EXPECT_TRUE(host->log.empty());
    world.RunFrame(kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"scaled@12"}));
}

TEST_F(RoutineTest, AsyncWaitResumesAfterCompletion) {
    auto op = std::make_shared<Op>();
    host->StartRoutine(host->Await(op));
    world.RunFrames(3, kFrame);
    EXPECT_TRUE(host->log.empty());
    op->done = true;
    world.RunFrame(kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"op@4"}));
}

TEST_F(RoutineTest, NestedRoutineResumesParentWhenItEnds) {
    host->StartRoutine(host->Parent());
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begins", "child begins"}));
    world.RunFrame(kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"parent begins", "child begins", "child ends",
                                                   "parent resumes"}));
}

// After frame 3 only 0.05 s have passed, enough for two steps of 0.02 s; frame 4 reaches 0.067 s
// and runs the third.
TEST_F(RoutineTest, PhysicsStepWaitsFollowFixedSteps) {
    host->StartRoutine(host->Physics(3));  // 0.06 s of fixed steps: frame 4 at 60 fps
    world.RunFrames(3, kFrame);
    EXPECT_TRUE(host->log.empty());
    world.RunFrame(kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"physics@4"}));
}

struct EndCase {
    const char* name;
    // A plain function pointer, so the lambdas below cannot capture; what they need comes in as
    // arguments.
    void (*end)(World&, Host*);
    bool ends;
};
// Named by the case, so the test's listing reads (and stays the same from run to run).
void PrintTo(const EndCase& c, std::ostream* os) {
    *os << c.name;
}

class RoutineEndTest : public Fixture, public ::testing::WithParamInterface<EndCase> {};

// A hundred steps cannot run out in two frames, so a routine that has stopped was stopped by the
// case. The second frame is needed because Destroy takes effect only at the end of a frame.
TEST_P(RoutineEndTest, OnlyStoppingDeactivatingOrDestroyingEndsRoutines) {
    RoutineHandle h = host->StartRoutine(host->Steps(100));
    world.RunFrame(kFrame);
    GetParam().end(world, host);
    world.RunFrame(kFrame);
    EXPECT_EQ(h.IsRunning(), !GetParam().ends);
    if (GetParam().ends) {
        EXPECT_EQ(world.routines().ActiveCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RoutineEndTest,
    ::testing::Values(
        EndCase{"StopAll", [](World&, Host* h) { h->StopAllRoutines(); }, true},
        EndCase{"Deactivate", [](World&, Host* h) { h->gameObject().SetActive(false); }, true},
        EndCase{"DeactivateParent",
                [](World& w, Host* h) {
                    // The host's own active flag stays set here; it turns inactive through its new
                    // parent alone.
                    GameObject* p = w.CreateGameObject("p");
                    h->transform().SetParent(&p->transform());
                    p->SetActive(false);
                },
                true},
        EndCase{"Destroy", [](World& w, Host* h) { w.Destroy(&h->gameObject()); }, true},
        EndCase{"DisableComponentOnly", [](World&, Host* h) { h->SetEnabled(false); }, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RoutineTest, StoppingOneRoutineLeavesTheOthers) {
    RoutineHandle a = host->StartRoutine(host->Steps(100));
    RoutineHandle b = host->StartRoutine(host->Steps(100));
    a.Stop();
    world.RunFrame(kFrame);
    EXPECT_FALSE(a.IsRunning());
    EXPECT_TRUE(b.IsRunning());
}

TEST_F(RoutineTest, InactiveObjectCannotStartARoutine) {
    host->gameObject().SetActive(false);
    RoutineHandle h = host->StartRoutine(host->Steps(1));
    EXPECT_TRUE(h.IsEmpty());
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, RoutineThatDeactivatesItsOwnObjectEndsSafely) {
    struct SelfStopper : Component {
        int after = 0;
        Routine Run() {
            // A coroutine may not be destroyed while it is running, so ending this one has to wait
            // until it suspends.
            gameObject().SetActive(false);
            ++after;  // the current step runs to its end
            co_await NextFrame{};
            ++after;
        }
    };
    auto* s = world.CreateGameObject("s")->AddComponent<SelfStopper>();
    s->StartRoutine(s->Run());
    world.RunFrames(3, kFrame);
    EXPECT_EQ(s->after, 1);
}

TEST_F(RoutineTest, AnOperationOwnedByTheRoutineSurvivesTheWait) {
    std::weak_ptr<Op> seen;
    long countAfter = -1;
    host->StartRoutine(host->AwaitOwnRequest(seen, countAfter));
    ASSERT_FALSE(seen.expired());
    // The temporary from lock() dies with this statement, so it does not add to the count taken
    // later.
    seen.lock()->done = true;
    world.RunFrame(kFrame);
    EXPECT_EQ(host->log, (std::vector<std::string>{"own op done"}));
    EXPECT_EQ(countAfter, 1);  // only the routine's own handle is left
    EXPECT_TRUE(seen.expired());
}
