// Memory stays flat across scene changes: after 50 changes between the garage, the city, a
// career mission and the proving ground (a car driven on it), the live objects, the physics
// bodies and colliders, the asset handles, the loaded assets and the resident memory are back
// where they were after the first round.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "GameEngine.h"
#include "ScriptRunner.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/SceneManager.h"

namespace cardrive::testing {
namespace {

struct Figures {
    std::size_t objects = 0;
    std::size_t handles = 0;
    std::size_t loaded = 0;
    std::size_t bodies = 0;
    std::size_t colliders = 0;
    long residentKiB = 0;
};

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

// Garage, city, garage, career mission, garage: four scene changes (two more follow in the
// proving ground).
constexpr const char* kRound = R"(
click-bound SceneLoaderSystem.LoadCity
until-scene City 30
wait 1
click-label Pause
click-bound SceneLoaderSystem.LoadMenu
until-scene Garage 30
wait 1
click-label Career
click-label 1
until-scene Carier 30
wait 1
click-label Pause
click-bound SceneLoaderSystem.LoadMenu
until-scene Garage 30
wait 1
)";

class MemoryFlatTest : public ::testing::Test {
  protected:
    MemoryFlatTest() {
        _dir = std::filesystem::temp_directory_path() /
               ("cardrive-memory-" + std::to_string(std::random_device{}()));
        GameEngine::Options options;
        options.assetsDir = CARDRIVE_ASSETS_DIR;
        options.dataDir = _dir.string();
        options.probeUrl = "";
        _engine = std::make_unique<GameEngine>(options);
    }
    ~MemoryFlatTest() override {
        _engine.reset();
        std::error_code ec;
        std::filesystem::remove_all(_dir, ec);
    }

    void Play(const std::string& text) {
        std::istringstream script(text);
        std::ostringstream out, err;
        app::ScriptHost host;
        host.out = &out;
        host.err = &err;
        ASSERT_EQ(app::RunScript(_engine->world(), script, "scene changes", host),
                  app::ScriptPassed)
            << err.str();
    }

    Figures Measure() {
        Figures f{_engine->world().ObjectCount(), _engine->assets().LiveHandleCount(),
                  _engine->assets().LoadedAssetCount()};
        if (auto* physics = platform::PhysicsWorld::Of(_engine->world())) {
            f.bodies = physics->BodyCount();
            f.colliders = physics->StaticColliderCount() + physics->TriggerCount();
        }
        f.residentKiB = ResidentKiB();
        return f;
    }

    // No button leads to the proving ground: in and out from outside, driving a lap of sorts
    // in between so the car's physics runs.
    void DriveInTheProvingGround() {
        _engine->scenes().LoadSceneAsync("ProvingGround");
        Play("until-scene ProvingGround 30\nwait 1\n");
        auto* input = platform::PlayerInput::Of(_engine->world());
        ASSERT_TRUE(input);
        input->Hold({1.0f, 0.0f, 0.6f, 0.0f});
        Play("wait 2\n");
        input->Hold({0.0f, 1.0f, 0.0f, 1.0f});
        Play("wait 1\n");
        input->Release();
        _engine->scenes().LoadSceneAsync("Garage");
        Play("until-scene Garage 30\nwait 1\n");
    }

    void Round() {
        Play(kRound);
        DriveInTheProvingGround();
    }

    std::unique_ptr<GameEngine> _engine;

  private:
    std::filesystem::path _dir;
};

TEST_F(MemoryFlatTest, FiftySceneChangesLeaveNothingBehind) {
    ASSERT_TRUE(_engine->IsReady());
    ASSERT_TRUE(_engine->LoadStartScene());
    Play("until-scene Garage 20\nwait 1\n");
    Round();
    const Figures first = Measure();
    int changes = 6;
    while (changes < 50 + 6) {
        Round();
        if (HasFatalFailure()) return;
        changes += 6;
    }
    const Figures last = Measure();
    std::printf(
        "after the first round / after %d more scene changes: %zu / %zu objects, %zu / %zu "
        "physics bodies, %zu / %zu colliders, %zu / %zu asset handles, %zu / %zu loaded assets, "
        "%ld / %ld KiB resident\n",
        changes - 6, first.objects, last.objects, first.bodies, last.bodies, first.colliders,
        last.colliders, first.handles, last.handles, first.loaded, last.loaded, first.residentKiB,
        last.residentKiB);
    EXPECT_EQ(last.objects, first.objects);
    EXPECT_EQ(last.bodies, first.bodies);
    EXPECT_EQ(last.colliders, first.colliders);
    EXPECT_EQ(last.handles, first.handles);
    EXPECT_EQ(last.loaded, first.loaded);
#if !defined(__SANITIZE_ADDRESS__)
    // The allocator keeps some freed memory; a leak of a scene a round would be megabytes.
    EXPECT_LE(last.residentKiB, first.residentKiB + 4096);
#endif
}

}  // namespace
}  // namespace cardrive::testing
