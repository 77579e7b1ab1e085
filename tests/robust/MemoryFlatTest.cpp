// Memory stays flat across scene changes: after 50 changes between the garage, the city and a
// career mission, the live objects, the asset handles, the loaded assets and the resident memory
// are back where they were after the first round.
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

namespace cardrive::testing {
namespace {

struct Figures {
    std::size_t objects = 0;
    std::size_t handles = 0;
    std::size_t loaded = 0;
    long residentKiB = 0;
};

long ResidentKiB() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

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
        return {_engine->world().ObjectCount(), _engine->assets().LiveHandleCount(),
                _engine->assets().LoadedAssetCount(), ResidentKiB()};
    }

    std::unique_ptr<GameEngine> _engine;

  private:
    std::filesystem::path _dir;
};

// Garage, city, garage, career mission, garage: four scene changes.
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

TEST_F(MemoryFlatTest, FiftySceneChangesLeaveNothingBehind) {
    ASSERT_TRUE(_engine->IsReady());
    ASSERT_TRUE(_engine->LoadStartScene());
    Play("until-scene Garage 20\nwait 1\n");
    Play(kRound);
    const Figures first = Measure();
    int changes = 4;
    while (changes < 50 + 4) {
        Play(kRound);
        if (HasFatalFailure()) return;
        changes += 4;
    }
    const Figures last = Measure();
    std::printf(
        "after the first round / after %d more scene changes: %zu / %zu objects, %zu / %zu asset "
        "handles, %zu / %zu loaded assets, %ld / %ld KiB resident\n",
        changes - 4, first.objects, last.objects, first.handles, last.handles, first.loaded,
        last.loaded, first.residentKiB, last.residentKiB);
    EXPECT_EQ(last.objects, first.objects);
    EXPECT_EQ(last.handles, first.handles);
    EXPECT_EQ(last.loaded, first.loaded);
#if !defined(__SANITIZE_ADDRESS__)
    // The allocator keeps some freed memory; a leak of a scene a round would be megabytes.
    EXPECT_LE(last.residentKiB, first.residentKiB + 4096);
#endif
}

}  // namespace
}  // namespace cardrive::testing
