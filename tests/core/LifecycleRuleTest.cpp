// The lifecycle rule: every callback may create, destroy, enable and disable objects and
// components and start routines, and nothing it does reaches freed memory (the sanitizer build
// runs these) or skips another object's callbacks. One table: each callback of a component that
// does each action once, in a small world that lives, is torn down three ways, and dies.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

using namespace cardrive::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

enum class Moment {
    Awake,
    OnEnable,
    Start,
    FixedUpdate,
    Update,
    LateUpdate,
    Routine,
    OnDisable,
    OnDestroy
};
enum class Action {
    DestroySelfNow,
    DestroySelfAtFrameEnd,
    DestroyLaterSiblingNow,
    DestroyParentNow,
    DestroyOtherComponent,
    AddComponent,
    CreateChild,
    CreateRoot,
    DeactivateSelf,
    DisableSelf,
    StartRoutine,
    StopRoutines
};
// How the actor's object goes: destroyed at the end of a frame, by a scene teardown, or at
// once from outside any callback.
enum class Ending { AtFrameEnd, SceneTeardown, Immediately };

const char* Name(Moment m) {
    static const char* names[] = {"Awake",      "OnEnable", "Start",     "FixedUpdate", "Update",
                                  "LateUpdate", "Routine",  "OnDisable", "OnDestroy"};
    return names[static_cast<int>(m)];
}
const char* Name(Action a) {
    static const char* names[] = {"DestroySelfNow",
                                  "DestroySelfAtFrameEnd",
                                  "DestroyLaterSiblingNow",
                                  "DestroyParentNow",
                                  "DestroyOtherComponent",
                                  "AddComponent",
                                  "CreateChild",
                                  "CreateRoot",
                                  "DeactivateSelf",
                                  "DisableSelf",
                                  "StartRoutine",
                                  "StopRoutines"};
    return names[static_cast<int>(a)];
}
const char* Name(Ending e) {
    static const char* names[] = {"at the end of a frame", "by a scene teardown",
                                  "at once from outside"};
    return names[static_cast<int>(e)];
}

// What every component of the world heard, summed. Each OnEnable is answered by one OnDisable
// and each Awake by one OnDestroy by the time the world is gone.
struct Tally {
    int awakes = 0, enables = 0, disables = 0, destroys = 0, updates = 0;
};

struct Witness : Component {
    Tally* tally = nullptr;
    void Awake() override { ++tally->awakes; }
    void OnEnable() override { ++tally->enables; }
    void OnDisable() override { ++tally->disables; }
    void Update() override { ++tally->updates; }
    void OnDestroy() override { ++tally->destroys; }
};

Witness* AddWitness(GameObject* object, Tally& tally) {
    auto w = std::make_unique<Witness>();
    w->tally = &tally;
    return static_cast<Witness*>(object->AddComponent(std::move(w)));
}

struct Actor : Witness {
    Moment when = Moment::Awake;
    Action what = Action::DestroySelfNow;
    Ref<GameObject> parent, laterSibling;
    bool done = false;
    int stepsAfter = 0;  // written after the action: freed memory here is what ASan reports
    int ticks = 0;       // written by routines: one resumed after its owner went is caught too

    void Awake() override {
        Witness::Awake();
        Act(Moment::Awake);
    }
    void OnEnable() override {
        Witness::OnEnable();
        Act(Moment::OnEnable);
    }
    void Start() override {
        Act(Moment::Start);
        if (when == Moment::Routine) StartRoutine(ActInRoutine());
    }
    void FixedUpdate() override { Act(Moment::FixedUpdate); }
    void Update() override {
        Witness::Update();
        Act(Moment::Update);
    }
    void LateUpdate() override { Act(Moment::LateUpdate); }
    void OnDisable() override {
        Witness::OnDisable();
        Act(Moment::OnDisable);
    }
    void OnDestroy() override {
        Witness::OnDestroy();
        Act(Moment::OnDestroy);
    }

    Routine ActInRoutine() {
        co_await NextFrame{};
        Act(Moment::Routine);
        ++ticks;
        co_await NextFrame{};
        ++ticks;
    }
    Routine Tick() {
        for (;;) {
            ++ticks;
            co_await NextFrame{};
        }
    }

    void Act(Moment now) {
        if (now != when || done) return;
        done = true;
        World& w = world();
        switch (what) {
            case Action::DestroySelfNow:
                w.DestroyImmediate(&gameObject());
                break;
            case Action::DestroySelfAtFrameEnd:
                w.Destroy(&gameObject());
                break;
            case Action::DestroyLaterSiblingNow:
                w.DestroyImmediate(laterSibling.Get());
                break;
            case Action::DestroyParentNow:
                w.DestroyImmediate(parent.Get());
                break;
            case Action::DestroyOtherComponent:
                for (const auto& c : gameObject().Components()) {
                    if (c.get() != this) w.Destroy(c.get());
                }
                break;
            case Action::AddComponent:
                AddWitness(&gameObject(), *tally);
                break;
            case Action::CreateChild:
                AddWitness(w.CreateGameObject("born", &transform()), *tally);
                break;
            case Action::CreateRoot:
                AddWitness(w.CreateGameObject("born root"), *tally);
                break;
            case Action::DeactivateSelf:
                gameObject().SetActive(false);
                break;
            case Action::DisableSelf:
                SetEnabled(false);
                break;
            case Action::StartRoutine:
                StartRoutine(Tick());
                break;
            case Action::StopRoutines:
                StopAllRoutines();
                break;
        }
        ++stepsAfter;
    }
};

using Case = std::tuple<Moment, Action>;

class LifecycleRule : public ::testing::TestWithParam<Case> {
  protected:
    // Builds (in one build) an earlier root, a parent with the actor's object as its child, and
    // a later root; runs frames; ends the actor's object; runs frames; tears the rest down.
    void Play(Ending ending) {
        Tally tally;
        {
            World world;
            GameObject* earlier = world.CreateForBuild("earlier");
            GameObject* parent = world.CreateForBuild("parent");
            GameObject* object = world.CreateForBuild("actor", &parent->transform());
            GameObject* later = world.CreateForBuild("later");
            auto actor = std::make_unique<Actor>();
            actor->tally = &tally;
            actor->when = std::get<0>(GetParam());
            actor->what = std::get<1>(GetParam());
            actor->parent = parent;
            actor->laterSibling = later;
            object->AddComponent(std::move(actor));
            AddWitness(object, tally);
            for (GameObject* o : {earlier, parent, later}) AddWitness(o, tally);
            const Ref<GameObject> bystander(earlier);
            const Ref<GameObject> actorObject(object);
            world.FinishBuild({earlier, parent, object, later});

            world.RunFrames(3, kFrame);
            if (GameObject* o = actorObject.Get()) {
                switch (ending) {
                    case Ending::AtFrameEnd:
                        world.Destroy(o);
                        world.RunFrame(kFrame);
                        break;
                    case Ending::SceneTeardown:
                        world.DestroyNonPersistent();
                        break;
                    case Ending::Immediately:
                        world.DestroyImmediate(o);
                        break;
                }
            }
            world.RunFrames(3, kFrame);
            EXPECT_FALSE(actorObject);
            // The earlier root was never a target: it lived through every frame.
            if (ending != Ending::SceneTeardown) {
                EXPECT_TRUE(bystander);
            }
            world.DestroyNonPersistent();
            world.RunFrame(kFrame);
            EXPECT_EQ(world.ObjectCount(), 0u);
            EXPECT_EQ(world.routines().ActiveCount(), 0u);
        }
        EXPECT_GE(tally.awakes, 4);  // earlier, parent, later and the actor itself
        EXPECT_EQ(tally.awakes, tally.destroys);
        EXPECT_EQ(tally.enables, tally.disables);
    }
};

TEST_P(LifecycleRule, NothingReachesFreedMemoryOrSkipsACallback) {
    LogCapture quiet;  // refused routines and late destroys are logged, not failures
    for (Ending ending : {Ending::AtFrameEnd, Ending::SceneTeardown, Ending::Immediately}) {
        SCOPED_TRACE(Name(ending));
        Play(ending);
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryCallbackEveryAction, LifecycleRule,
    ::testing::Combine(::testing::Values(Moment::Awake, Moment::OnEnable, Moment::Start,
                                         Moment::FixedUpdate, Moment::Update, Moment::LateUpdate,
                                         Moment::Routine, Moment::OnDisable, Moment::OnDestroy),
                       ::testing::Values(Action::DestroySelfNow, Action::DestroySelfAtFrameEnd,
                                         Action::DestroyLaterSiblingNow, Action::DestroyParentNow,
                                         Action::DestroyOtherComponent, Action::AddComponent,
                                         Action::CreateChild, Action::CreateRoot,
                                         Action::DeactivateSelf, Action::DisableSelf,
                                         Action::StartRoutine, Action::StopRoutines)),
    [](const ::testing::TestParamInfo<Case>& info) {
        return std::string(Name(std::get<0>(info.param))) + "_" + Name(std::get<1>(info.param));
    });

// A routine asked for while its component goes would outlive it: it is refused, says why, and
// never runs a step.
struct LateStarter : Component {
    bool inDisable = false;
    int* steps = nullptr;
    Routine Count(int* counter) {
        for (;;) {
            ++*counter;
            co_await NextFrame{};
        }
    }
    void OnDisable() override {
        if (inDisable) StartRoutine(Count(steps));
    }
    void OnDestroy() override {
        if (!inDisable) StartRoutine(Count(steps));
    }
};

TEST(LifecycleRuleCases, ARoutineStartedWhileItsComponentIsDestroyedNeverRuns) {
    for (bool inDisable : {true, false}) {
        SCOPED_TRACE(inDisable ? "from OnDisable" : "from OnDestroy");
        int steps = 0;
        LogCapture log;
        World world;
        auto* starter = world.CreateGameObject("starter")->AddComponent<LateStarter>();
        starter->inDisable = inDisable;
        starter->steps = &steps;
        world.Destroy(&starter->gameObject());
        world.RunFrames(3, kFrame);
        EXPECT_EQ(steps, 0);
        EXPECT_EQ(world.routines().ActiveCount(), 0u);
        EXPECT_TRUE(log.Contains("was not started: the component is being destroyed"))
            << log.Text();
    }
}

TEST(LifecycleRuleCases, AnAwakeThatDestroysALaterObjectOfItsBuildKeepsItFromWaking) {
    Tally earlier, later;
    World world;
    GameObject* first = world.CreateForBuild("first");
    GameObject* second = world.CreateForBuild("second");
    auto actor = std::make_unique<Actor>();
    actor->tally = &earlier;
    actor->what = Action::DestroyLaterSiblingNow;
    actor->laterSibling = second;
    first->AddComponent(std::move(actor));
    AddWitness(second, later);
    const Ref<GameObject> gone(second);
    world.FinishBuild({first, second});
    EXPECT_FALSE(gone);
    EXPECT_EQ(later.awakes, 0);
    EXPECT_EQ(later.destroys, 0);
    EXPECT_EQ(earlier.awakes, 1);
}

}  // namespace
