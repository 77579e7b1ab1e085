/*
 * Runs scene changes in a real World with a SceneManager, on small JSON scenes written by the
 * fixtures, and checks what survives, what is destroyed and in which order the callbacks come. A
 * synchronous load made from a test has taken effect by its return; an asynchronous one hands back
 * an operation that needs frames to finish, so the tests run the world until IsDone before they
 * look. Components leave lines in the shared Journal, and order is read from the positions of
 * those lines. The later tests start destruction and scene changes inside the scene's own
 * components, where a switch has to wait for the next frame.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/scene/SceneManager.h"
#include "support/ContentFixture.h"

namespace cardrive::platform::testing {
namespace {

class SceneTest : public ContentFixture {
  protected:
    SceneTest() {
        // Services is the object expected to outlive a change of scene, OldThing the one expected
        // to go.
        Write("scenes/a.json", R"({"objects": [
            {"name": "Services", "components": [{"type": "KeepAlive"}]},
            {"name": "OldThing", "components": [{"type": "Probe"}]}]})");
        // First names Second, which comes later in the list, so the reference can be resolved only
        // once both objects exist.
        Write("scenes/b.json", R"({"objects": [
            {"name": "First", "components": [{"type": "Probe", "_other": "#second:Probe"}]},
            {"name": "Second", "id": "second", "components": [{"type": "Probe"}]}]})");
        Write("scenes/broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Probe", "value": "no"}]}]})");
        scenes = static_cast<SceneManager*>(
            world.AddSystem(std::make_unique<SceneManager>(world, Library())));
    }
    // Position of the first matching journal line, or -1 when there is none. Callers must rule out
    // -1 before comparing, since a missing line would otherwise pass as an early one.
    static int IndexOf(const std::string& line) {
        auto& j = Journal();
        auto it = std::find(j.begin(), j.end(), line);
        return it == j.end() ? -1 : static_cast<int>(it - j.begin());
    }
    // The world owns the manager passed to AddSystem; scenes below is a plain pointer into it,
    // valid only while the world lives.
    World world;
    SceneManager* scenes = nullptr;
};

TEST_F(SceneTest, ChangeKeepsPersistentObjectsAndDestroysTheRest) {
    ASSERT_TRUE(scenes->LoadSceneNow("A"));
    Ref<GameObject> services(world.Find("Services"));
    Ref<GameObject> old(world.Find("OldThing"));
    auto op = scenes->LoadSceneAsync("B");
    ASSERT_TRUE(RunUntil(world, [&] { return op->IsDone(); }));
    EXPECT_FALSE(op->Failed());
    EXPECT_EQ(scenes->ActiveSceneName(), "B");
    EXPECT_TRUE(services);
    EXPECT_FALSE(old);
    ASSERT_NE(world.Find("First"), nullptr);
    // The reference must lead to the component in the newly built scene, so comparing addresses
    // proves more than a non-null check would.
    EXPECT_EQ(world.Find("First")->GetComponent<Probe>()->_other.Get(),
              world.Find("Second")->GetComponent<Probe>());
}

TEST_F(SceneTest, HeldActivationWaitsUntilAllowedAndNeverSwitchesInTheRequestFrame) {
    ASSERT_TRUE(scenes->LoadSceneNow("A"));
    auto op = scenes->LoadSceneAsync("B");
    op->allowSceneActivation = false;
    // Give the worker ample frames: the scene is ready long before activation is allowed.
    for (int i = 0; i < 200; ++i) {
        world.RunFrame(1.0f / 60.0f);
        // Frames without a pause could all run before the worker has done its job. The sleeps give
        // it at least 200 ms of real time, so an operation still not done is being held back by
        // the flag and not by a slow load.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes->ActiveSceneName(), "A");
    // Holding activation also holds the teardown: the old scene stays whole until the switch.
    EXPECT_NE(world.Find("OldThing"), nullptr);
    op->allowSceneActivation = true;
    EXPECT_EQ(scenes->ActiveSceneName(), "A");  // not before the next frame begins
    world.RunFrame(1.0f / 60.0f);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(scenes->ActiveSceneName(), "B");
}

TEST_F(SceneTest, SceneLoadedComesAfterAwakeAndBeforeStartAndReachesPersistentComponents) {
    ASSERT_TRUE(scenes->LoadSceneNow("A"));
    world.RunFrame(1.0f / 60.0f);
    // Loading A wrote lines of its own, and IndexOf takes the first match, so the journal must
    // hold nothing but the change to B.
    Journal().clear();
    auto op = scenes->LoadSceneAsync("B");
    ASSERT_TRUE(RunUntil(world, [&] { return op->IsDone(); }));
    // One more frame gives the new components their Start, in case the operation finished before
    // Start was reached.
    world.RunFrame(1.0f / 60.0f);
    // Second is the last object of B, so a SceneLoaded line after this one, even First's, shows
    // that the whole scene was awake before anyone was told.
    int awake = IndexOf("OnEnable Second");
    int loadedPersistent = IndexOf("SceneLoaded Services B");
    int loadedNew = IndexOf("SceneLoaded First B");
    int start = IndexOf("Start First");
    // This check guards the others too: with awake at 0 or more, each later index must be greater
    // than one already found, so none of them can be -1.
    ASSERT_GE(awake, 0);
    EXPECT_GT(loadedPersistent, awake);
    EXPECT_GT(loadedNew, awake);
    EXPECT_GT(start, loadedPersistent);
    EXPECT_GT(start, loadedNew);
}

TEST_F(SceneTest, UnlistedOrBrokenSceneFailsAndTheRunningSceneStays) {
    ASSERT_TRUE(scenes->LoadSceneNow("A"));
    LogCapture log;
    auto unknown = scenes->LoadSceneAsync("Nowhere");
    // An unknown name fails in the call itself, with no frame run; the broken file below is found
    // out only while frames run.
    EXPECT_TRUE(unknown->IsDone());
    EXPECT_TRUE(unknown->Failed());
    EXPECT_TRUE(log.Contains("scene 'Nowhere' is not in the scene list of assets/project.json"));

    auto broken = scenes->LoadSceneAsync("Broken");
    ASSERT_TRUE(RunUntil(world, [&] { return broken->IsDone(); }));
    EXPECT_TRUE(broken->Failed());
    EXPECT_NE(broken->Error().find("scenes/broken.json:1:70"), std::string::npos)
        << broken->Error();
    EXPECT_EQ(scenes->ActiveSceneName(), "A");
    EXPECT_NE(world.Find("OldThing"), nullptr);
    // The synchronous path must also reject the file before it tears down the running scene.
    EXPECT_FALSE(scenes->LoadSceneNow("Broken"));
    EXPECT_NE(world.Find("OldThing"), nullptr);
}

TEST_F(SceneTest, FiftySceneChangesLeaveNoObjectsBehind) {
    // Without a persistent service: each load of A would otherwise add one more.
    Write("scenes/a.json",
          R"({"objects": [{"name": "OldThing", "components": [{"type": "Probe"}]}]})");
    ASSERT_TRUE(scenes->LoadSceneNow("A"));
    world.RunFrame(1.0f / 60.0f);
    std::size_t afterFirst = 0;
    // Even rounds load B and odd ones A. The count is taken after round 1 and compared after round
    // 49, both times in A; B has two objects where A has one, so comparing across scenes would
    // fail without any leak.
    for (int i = 0; i < 50; ++i) {
        auto op = scenes->LoadSceneAsync(i % 2 ? "A" : "B");
        ASSERT_TRUE(RunUntil(world, [&] { return op->IsDone(); }));
        world.RunFrame(1.0f / 60.0f);
        if (i == 1) afterFirst = world.ObjectCount();
    }
    EXPECT_EQ(world.ObjectCount(), afterFirst);
}

// Scene changes asked for, and objects destroyed, from inside the scene's own components.
struct Mutual : Component {
    Ref<GameObject> _other;
    bool immediate = false;
    int after = 0;
    static void Reflect(TypeBuilder<Mutual>& b) {
        b.Field("_other", &Mutual::_other).Field("immediate", &Mutual::immediate);
    }
    // Destroys another object in the middle of its own destruction, either on the spot or by
    // request. The counter is written after the call, so this component's memory must outlast
    // whatever the nested destruction sets off.
    void OnDestroy() override {
        if (immediate) {
            world().DestroyImmediate(_other.Get());
        } else {
            world().Destroy(_other.Get());
        }
        ++after;
    }
};

struct Switcher : Component {
    std::string scene;
    bool inAwake = false;
    bool switched = false;
    int after = 0;
    static void Reflect(TypeBuilder<Switcher>& b) {
        b.Field("scene", &Switcher::scene).Field("inAwake", &Switcher::inAwake);
    }
    // The flag is set before the load is requested, so that a later Update or a nested call does
    // not ask again. LoadSceneNow reports true here although the change is still to come.
    void Switch() {
        if (switched) return;
        switched = true;
        EXPECT_TRUE(world().services().scenes->LoadSceneNow(scene));
        ++after;  // its own object is still there: the switch waits for the next frame
        Journal().push_back("after switch to " + scene);
    }
    void Awake() override {
        if (inAwake) Switch();
    }
    void Update() override {
        if (!inAwake) Switch();
    }
};

class SceneFromInside : public ContentFixture {
  protected:
    SceneFromInside() {
        // The scene files below name these types, so both must be registered before a scene is
        // loaded.
        types.RegisterComponent<Mutual>("Mutual");
        types.RegisterComponent<Switcher>("Switcher");
        Write("project.json", R"({"name": "test", "startScene": "A", "scenes": {
            "A": "scenes/a.json", "Mutual": "scenes/mutual.json",
            "SwitchInUpdate": "scenes/update.json", "SwitchInAwake": "scenes/awake.json"}})");
        Write("scenes/a.json",
              R"({"objects": [{"name": "Plain", "components": [{"type": "Probe"}]}]})");
        // X and Y point at each other, one destroying at once and the other by request. Z and its
        // child Zc aim at the same pair, so an object can be asked to go more than once, or while
        // it is already going.
        Write("scenes/mutual.json", R"({"objects": [
            {"name": "X", "id": "x", "components": [{"type": "Mutual", "_other": "#y", "immediate": true}]},
            {"name": "Y", "id": "y", "components": [{"type": "Mutual", "_other": "#x"}]},
            {"name": "Z", "components": [{"type": "Mutual", "_other": "#x", "immediate": true}],
             "children": [{"name": "Zc", "components": [{"type": "Mutual", "_other": "#y", "immediate": true}]}]}]})");
        Write("scenes/update.json", R"({"objects": [
            {"name": "Switch", "components": [{"type": "Switcher", "scene": "A"}]}]})");
        Write("scenes/awake.json", R"({"objects": [
            {"name": "Switch", "components": [{"type": "Switcher", "scene": "A", "inAwake": true}]},
            {"name": "Next", "components": [{"type": "Probe"}]}]})");
        scenes = static_cast<SceneManager*>(
            world.AddSystem(std::make_unique<SceneManager>(world, Library())));
        // Switcher finds the manager through the world's services, not through the fixture.
        world.services().scenes = scenes;
    }
    World world;
    SceneManager* scenes = nullptr;
};

TEST_F(SceneFromInside, ASceneWhoseObjectsDestroyEachOtherAsItGoesLeavesNothing) {
    for (const char* how : {"now", "async"}) {
        SCOPED_TRACE(how);
        ASSERT_TRUE(scenes->LoadSceneNow("Mutual"));
        world.RunFrame(1.0f / 60.0f);
        // X, Y, Z and the child Zc make 4. On the second pass this also shows that A's Plain went
        // away when Mutual was loaded again.
        ASSERT_EQ(world.ObjectCount(), 4u);
        if (std::string(how) == "now") {
            ASSERT_TRUE(scenes->LoadSceneNow("A"));
        } else {
            auto op = scenes->LoadSceneAsync("A");
            ASSERT_TRUE(RunUntil(world, [&] { return op->IsDone(); }));
        }
        EXPECT_EQ(scenes->ActiveSceneName(), "A");
        EXPECT_EQ(world.ObjectCount(), 1u);
        EXPECT_NE(world.Find("Plain"), nullptr);
    }
}

TEST_F(SceneFromInside, LoadSceneNowFromAComponentSwitchesAtTheStartOfTheNextFrame) {
    ASSERT_TRUE(scenes->LoadSceneNow("SwitchInUpdate"));
    Ref<GameObject> caller(world.Find("Switch"));
    world.RunFrame(1.0f / 60.0f);  // Update asks for A
    EXPECT_EQ(scenes->ActiveSceneName(), "SwitchInUpdate");
    ASSERT_TRUE(caller);
    // The counter is raised after LoadSceneNow returns, so 1 proves that the calling component
    // survived its own request.
    EXPECT_EQ(caller->GetComponent<Switcher>()->after, 1);
    world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(scenes->ActiveSceneName(), "A");
    EXPECT_FALSE(caller);
    EXPECT_EQ(world.ObjectCount(), 1u);
}

TEST_F(SceneFromInside, LoadSceneNowFromAnAwakeLetsTheSceneFinishBuildingFirst) {
    ASSERT_TRUE(scenes->LoadSceneNow("SwitchInAwake"));
    // The build went on after the request: its later objects woke.
    EXPECT_EQ(scenes->ActiveSceneName(), "SwitchInAwake");
    // The journal line is written after the request returns inside Awake, and Next stands after
    // Switch in the file: together they show that neither the callback nor the build was cut
    // short.
    EXPECT_NE(std::find(Journal().begin(), Journal().end(), "after switch to A"), Journal().end());
    EXPECT_NE(world.Find("Next"), nullptr);
    world.RunFrame(1.0f / 60.0f);
    EXPECT_EQ(scenes->ActiveSceneName(), "A");
    // Only A's Plain is left; both Switch and the late-built Next went with their scene.
    EXPECT_EQ(world.ObjectCount(), 1u);
}

}  // namespace
}  // namespace cardrive::platform::testing
