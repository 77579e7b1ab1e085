#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

using namespace cardrive::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

struct Recorder : Component {
    std::vector<std::string>* log = nullptr;
    std::string id;
    void Say(const char* what) { log->push_back(id + ":" + what); }
    void Awake() override { Say("Awake"); }
    void OnEnable() override { Say("OnEnable"); }
    void OnDisable() override { Say("OnDisable"); }
    void Start() override { Say("Start"); }
    void Update() override { Say("Update"); }
    void LateUpdate() override { Say("LateUpdate"); }
    void OnDestroy() override { Say("OnDestroy"); }
};

// Adds a recorder whose log is set before its first notification.
template <class T = Recorder>
T* Attach(GameObject* o, std::vector<std::string>& log, std::string id) {
    auto component = std::make_unique<T>();
    component->log = &log;
    component->id = std::move(id);
    return static_cast<T*>(o->AddComponent(std::move(component)));
}

struct Spawner : Recorder {
    void Update() override {
        Recorder::Update();
        if (!spawned) {
            spawned = true;
            Attach(world().CreateGameObject("child"), *log, "spawned");
        }
    }
    bool spawned = false;
};

}  // namespace

TEST(Lifecycle, NotificationsComeInFrameOrder) {
    std::vector<std::string> log;  // outlives the world, which logs while shutting down
    World world;
    Attach(world.CreateGameObject("a"), log, "a");
    EXPECT_EQ(log, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    log.clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"a:Start", "a:Update", "a:LateUpdate"}));
}

TEST(Lifecycle, ObjectCreatedDuringUpdateStartsBeforeItsFirstUpdateNextFrame) {
    std::vector<std::string> log;  // outlives the world, which logs while shutting down
    World world;
    Attach<Spawner>(world.CreateGameObject("s"), log, "s");
    log.clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"s:Start", "s:Update", "spawned:Awake",
                                             "spawned:OnEnable", "s:LateUpdate"}));
    log.clear();
    world.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"spawned:Start", "s:Update", "spawned:Update",
                                             "s:LateUpdate", "spawned:LateUpdate"}));
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    std::vector<std::string> log;  // outlives the world, which logs while shutting down
    World world;
    GameObject* o = world.CreateGameObject("o");
    o->SetActive(false);
    Attach(o, log, "o");
    EXPECT_TRUE(log.empty());
    o->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"o:Awake", "o:OnEnable"}));
    log.clear();
    o->SetActive(false);
    o->SetActive(true);
    EXPECT_EQ(log, (std::vector<std::string>{"o:OnDisable", "o:OnEnable"}));
}

TEST(Lifecycle, DeactivatingParentDisablesChildrenAndSkipsTheirUpdate) {
    std::vector<std::string> log;  // outlives the world, which logs while shutting down
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    Attach(child, log, "c");
    world.RunFrame(kFrame);
    log.clear();
    parent->SetActive(false);
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    world.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"c:OnDisable"}));
}

TEST(Destroy, TakesEffectAtEndOfFrameAndRefsTurnFalse) {
    std::vector<std::string> log;  // outlives the world, which logs while shutting down
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    GameObject* child = world.CreateGameObject("child", &parent->transform());
    Recorder* r = Attach(child, log, "c");
    Ref<GameObject> parentRef(parent);
    Ref<Recorder> childRef(r);
    world.RunFrame(kFrame);

    world.Destroy(parent);
    // Steps after the destroy call still see the object.
    EXPECT_TRUE(parentRef);
    EXPECT_TRUE(childRef);
    EXPECT_EQ(world.Find("parent"), parent);
    log.clear();
    world.RunFrame(kFrame);
    EXPECT_FALSE(parentRef);
    EXPECT_FALSE(childRef);  // children go with their parent
    EXPECT_EQ(world.Find("parent"), nullptr);
    EXPECT_EQ(world.ObjectCount(), 0u);
    // Destroyed in the frame it was destroyed: it still updated once, then went away.
    EXPECT_EQ(log,
              (std::vector<std::string>{"c:Update", "c:LateUpdate", "c:OnDisable", "c:OnDestroy"}));
}

// Components that had OnEnable get OnDisable once, also when the object was deactivated
// between the destroy call and the end of the frame (what they registered must be released).
TEST(Destroy, DeactivatedAfterTheCallStillDisablesOnce) {
    std::vector<std::string> log;
    World world;
    GameObject* o = world.CreateGameObject("o");
    Attach(o, log, "o");
    world.RunFrame(kFrame);
    log.clear();
    world.Destroy(o);
    o->SetActive(false);
    world.RunFrame(kFrame);
    EXPECT_EQ(log, (std::vector<std::string>{"o:OnDisable", "o:OnDestroy"}));
}

TEST(Destroy, ARefNeverResolvesToAnObjectReusingTheSlot) {
    World world;
    Ref<GameObject> stale(world.CreateGameObject("first"));
    world.DestroyImmediate(stale.Get());
    GameObject* reused = world.CreateGameObject("second");
    EXPECT_FALSE(stale);
    EXPECT_NE(stale.Get(), reused);
}

TEST(Destroy, DestroyingAComponentLeavesItsObject) {
    std::vector<std::string> log;  // outlives the world, which logs while shutting down
    World world;
    GameObject* o = world.CreateGameObject("o");
    Recorder* r = Attach(o, log, "r");
    Ref<Recorder> ref(r);
    world.Destroy(r);
    world.RunFrame(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<Recorder>(), nullptr);
    EXPECT_EQ(world.Find("o"), o);
}

TEST(Persistence, SceneTeardownKeepsPersistentRoots) {
    World world;
    GameObject* kept = world.CreateGameObject("service");
    GameObject* child = world.CreateGameObject("part", &kept->transform());
    world.MarkPersistent(child);  // marks the root
    Ref<GameObject> gone(world.CreateGameObject("scenery"));
    world.DestroyNonPersistent();
    EXPECT_FALSE(gone);
    EXPECT_EQ(world.Find("service/part"), child);
    EXPECT_TRUE(kept->IsPersistent());
}

TEST(Transform, SetParentKeepsOrResetsTheWorldPose) {
    World world;
    GameObject* parent = world.CreateGameObject("parent");
    parent->transform().SetPosition({10, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 90, 0});
    GameObject* a = world.CreateGameObject("a");
    a->transform().SetPosition({10, 0, 5});
    a->transform().SetParent(&parent->transform(), true);
    const glm::vec3 kept = a->transform().Position();
    EXPECT_NEAR(kept.x, 10, 1e-4);
    EXPECT_NEAR(kept.z, 5, 1e-4);

    GameObject* b = world.CreateGameObject("b");
    b->transform().SetLocalPosition({0, 0, 1});
    b->transform().SetParent(&parent->transform(), false);
    const glm::vec3 moved = b->transform().Position();  // local (0,0,1) turned 90 degrees about y
    EXPECT_NEAR(moved.x, 11, 1e-4);
    EXPECT_NEAR(moved.z, 0, 1e-4);
    EXPECT_EQ(world.Roots().size(), 1u);
}

TEST(Transform, EulerAnglesRoundTrip) {
    World world;
    GameObject* o = world.CreateGameObject("o");
    const glm::vec3 cases[] = {{0, 0, 0}, {10, 20, 30}, {-45, 135, 5}, {0, -90, 0}};
    for (const glm::vec3& e : cases) {
        o->transform().SetLocalEulerAngles(e);
        o->transform().SetLocalEulerAngles(o->transform().LocalEulerAngles());
        const glm::vec3 back = o->transform().LocalEulerAngles();
        glm::quat q1 = o->transform().LocalRotation();
        o->transform().SetLocalEulerAngles(e);
        glm::quat q2 = o->transform().LocalRotation();
        EXPECT_NEAR(std::abs(glm::dot(q1, q2)), 1.0f, 1e-4) << e.x << "," << e.y << "," << e.z;
        (void)back;
    }
}

TEST(Time, ScaleZeroRunsNoFixedStepsButRealTimeGoesOn) {
    World world;
    struct Stepper : Component {
        int steps = 0;
        void FixedUpdate() override { ++steps; }
    };
    auto* s = world.CreateGameObject("s")->AddComponent<Stepper>();
    world.RunFrames(60, kFrame);
    EXPECT_EQ(s->steps, 50);  // one second at 0.02 s a step
    world.time().timeScale = 0.0f;
    world.RunFrames(60, kFrame);
    EXPECT_EQ(s->steps, 50);
    EXPECT_NEAR(world.time().unscaledTime, 2.0, 1e-4);
    EXPECT_NEAR(world.time().time, 1.0, 1e-4);
}

namespace {
struct CountingSystem : FrameSystem {
    int inputs = 0, ends = 0;
    void Input(World&) override { ++inputs; }
    void EndFrame(World&) override { ++ends; }
};
// Creates another system on first use from inside its own phase, as `Of` accessors do.
struct SpawningSystem : FrameSystem {
    CountingSystem* spawned = nullptr;
    void Input(World& world) override {
        for (int i = 0; !spawned && i < 32; ++i) {  // enough to make the list reallocate
            auto* added =
                static_cast<CountingSystem*>(world.AddSystem(std::make_unique<CountingSystem>()));
            if (i == 31) spawned = added;
        }
    }
};
}  // namespace

TEST(Systems, OneAddedDuringAPhaseJoinsFromTheNextPhase) {
    World world;
    auto* spawner =
        static_cast<SpawningSystem*>(world.AddSystem(std::make_unique<SpawningSystem>()));
    world.RunFrame(kFrame);
    ASSERT_NE(spawner->spawned, nullptr);
    EXPECT_EQ(spawner->spawned->inputs, 0) << "not in the phase that created it";
    EXPECT_EQ(spawner->spawned->ends, 1) << "but in the next one";
    world.RunFrame(kFrame);
    EXPECT_EQ(spawner->spawned->inputs, 1);
}

namespace {
// Components that have only some of the per-frame functions: the frame stops calling the ones
// they lack, and must go on calling the ones they have, whatever order it learns that in.
struct Counts {
    int fixed = 0, update = 0, late = 0;
};
struct FixedOnly : Component {
    Counts* counts = nullptr;
    void FixedUpdate() override { ++counts->fixed; }
};
struct UpdateOnly : Component {
    Counts* counts = nullptr;
    void Update() override { ++counts->update; }
};
struct LateOnly : Component {
    Counts* counts = nullptr;
    void LateUpdate() override { ++counts->late; }
};
struct Between : Component {};  // a base of the game's own with none of them
struct UpdateOnABase : Between {
    Counts* counts = nullptr;
    void Update() override { ++counts->update; }
};
}  // namespace

TEST(Lifecycle, APerFrameFunctionOfItsOwnIsCalledEveryFrameAndNoOtherIsNeeded) {
    World world;
    const float frame = world.time().fixedDeltaTime;  // one fixed step a frame
    GameObject* o = world.CreateGameObject("o");
    Counts fixed, update, late, based;
    o->AddComponent<FixedOnly>()->counts = &fixed;
    o->AddComponent<UpdateOnly>()->counts = &update;
    o->AddComponent<LateOnly>()->counts = &late;
    o->AddComponent<UpdateOnABase>()->counts = &based;
    world.RunFrames(3, frame);
    // Off and on again, as a mission's props are: the lists it left stay left, the rest stay.
    o->SetActive(false);
    world.RunFrames(2, frame);
    o->SetActive(true);
    for (Component* c : {static_cast<Component*>(o->GetComponent<UpdateOnly>()),
                         static_cast<Component*>(o->GetComponent<FixedOnly>())}) {
        c->SetEnabled(false);
        c->SetEnabled(true);
    }
    world.RunFrames(3, frame);
    const struct {
        const char* who;
        const Counts& counts;
        Counts expected;
    } cases[] = {
        {"FixedUpdate only", fixed, {6, 0, 0}},
        {"Update only", update, {0, 6, 0}},
        {"LateUpdate only", late, {0, 0, 6}},
        {"Update on a base without one", based, {0, 6, 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.counts.fixed, c.expected.fixed) << c.who;
        EXPECT_EQ(c.counts.update, c.expected.update) << c.who;
        EXPECT_EQ(c.counts.late, c.expected.late) << c.who;
    }
}
