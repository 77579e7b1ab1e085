/*
 * Runs a World holding one FlushMoments system over a PreferencesStore in a temporary directory,
 * and reads FlushCount to learn when a flush happened. The tests change the time scale, destroy
 * the non-persistent objects or ask for a flush, then run frames. The count is cumulative within a
 * test, so each expectation builds on the one before it.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <random>

#include "platform/core/World.h"
#include "platform/prefs/FlushMoments.h"
#include "platform/prefs/PreferencesStore.h"

using namespace cardrive::platform;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

class FlushMomentsTest : public ::testing::Test {
  protected:
    FlushMomentsTest() {
        std::random_device rd;
        _dir = std::filesystem::temp_directory_path() / ("cardrive-flush-" + std::to_string(rd()));
        PreferencesStore::Options options;
        options.directory = _dir.string();
        store = std::make_unique<PreferencesStore>(options);
        moments =
            static_cast<FlushMoments*>(world.AddSystem(std::make_unique<FlushMoments>(*store)));
    }
    // The store closes before its directory is deleted. The error_code overload keeps a failed
    // removal from throwing out of the destructor.
    ~FlushMomentsTest() override {
        store->Close();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }
    // Declared before world, so it is destroyed after the system in world that was built on it.
    std::unique_ptr<PreferencesStore> store;
    World world;
    FlushMoments* moments = nullptr;

  private:
    std::filesystem::path _dir;
};

TEST_F(FlushMomentsTest, PausingFlushesOnceAndEachNewPauseAgain) {
    world.RunFrames(5, kFrame);
    EXPECT_EQ(moments->FlushCount(), 0) << "running frames alone never flush";
    world.time().timeScale = 0.5f;  // slow motion is not a pause
    world.RunFrames(3, kFrame);
    EXPECT_EQ(moments->FlushCount(), 0);
    world.time().timeScale = 0.0f;
    // Ten paused frames add one flush: entering the pause counts, not each frame spent in it.
    world.RunFrames(10, kFrame);
    EXPECT_EQ(moments->FlushCount(), 1);
    world.time().timeScale = 1.0f;
    world.RunFrame(kFrame);
    world.time().timeScale = 0.0f;
    world.RunFrame(kFrame);
    EXPECT_EQ(moments->FlushCount(), 2);
}

TEST_F(FlushMomentsTest, SceneChangesAndRequestsFlushAfterTheFrameWrote) {
    // This flushes at once, with no frame run.
    world.DestroyNonPersistent();
    EXPECT_EQ(moments->FlushCount(), 1);
    moments->FlushAtEndOfFrame();
    store->SetInt("Money", 42);  // a listener of the same moment, later in the frame
    EXPECT_EQ(moments->FlushCount(), 1) << "the request waits for the end of the frame";
    world.RunFrame(kFrame);
    EXPECT_EQ(moments->FlushCount(), 2);
    world.RunFrame(kFrame);
    EXPECT_EQ(moments->FlushCount(), 2) << "one request, one flush";
}

}  // namespace
