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
        Write("scenes/a.json", R"({"objects": [
            {"name": "Services", "components": [{"type": "KeepAlive"}]},
            {"name": "OldThing", "components": [{"type": "Probe"}]}]})");
        Write("scenes/b.json", R"({"objects": [
            {"name": "First", "components": [{"type": "Probe", "_other": "#second:Probe"}]},
            {"name": "Second", "id": "second", "components": [{"type": "Probe"}]}]})");
        Write("scenes/broken.json",
              R"({"objects": [{"name": "X", "components": [{"type": "Probe", "value": "no"}]}]})");
        scenes = static_cast<SceneManager*>(
            world.AddSystem(std::make_unique<SceneManager>(world, Library())));
    }
    static int IndexOf(const std::string& line) {
        auto& j = Journal();
        auto it = std::find(j.begin(), j.end(), line);
        return it == j.end() ? -1 : static_cast<int>(it - j.begin());
    }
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
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(scenes->ActiveSceneName(), "A");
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
    Journal().clear();
    auto op = scenes->LoadSceneAsync("B");
    ASSERT_TRUE(RunUntil(world, [&] { return op->IsDone(); }));
    world.RunFrame(1.0f / 60.0f);
    int awake = IndexOf("OnEnable Second");
    int loadedPersistent = IndexOf("SceneLoaded Services B");
    int loadedNew = IndexOf("SceneLoaded First B");
    int start = IndexOf("Start First");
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
    for (int i = 0; i < 50; ++i) {
        auto op = scenes->LoadSceneAsync(i % 2 ? "A" : "B");
        ASSERT_TRUE(RunUntil(world, [&] { return op->IsDone(); }));
        world.RunFrame(1.0f / 60.0f);
        if (i == 1) afterFirst = world.ObjectCount();
    }
    EXPECT_EQ(world.ObjectCount(), afterFirst);
}

}  // namespace
}  // namespace cardrive::platform::testing
