#pragma once
// The engine the game runs on (GameEngine, headless) for whole-game tests on content of their
// own, in a temporary folder, driven at 60 frames per second.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "GameEngine.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/app/AppPlatform.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"

namespace cardrive::testing {

class EngineFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    explicit EngineFixture(const std::string& prefix) {
        std::random_device rd;
        _root = std::filesystem::temp_directory_path() /
                (prefix + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_root);
    }
    ~EngineFixture() override {
        ShutDown();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

    // The folder of the test's content and the engine's saved progress.
    const std::filesystem::path& Root() const { return _root; }

    // Options for content in Root()/assets and saved progress in Root()/data, with no
    // connectivity probe and addresses opened nowhere.
    GameEngine::Options EngineOptions() const {
        GameEngine::Options options;
        options.assetsDir = (_root / "assets").string();
        options.dataDir = (_root / "data").string();
        options.probeUrl = "";
        return options;
    }

    // Starts the engine; loads the first scene when given.
    void StartEngine(const GameEngine::Options& options, const std::string& firstScene) {
        game = std::make_unique<GameEngine>(options);
        ASSERT_TRUE(game->IsReady()) << "the test's content did not open (logged)";
        content = &game->content();
        prefs = &game->prefs();
        world = &game->world();
        assets = &game->assets();
        scenes = &game->scenes();
        app = &game->platform();
        ads = &game->ads();
        app->SetOpener([](const std::string&) { return true; });
        if (!firstScene.empty()) {
            ASSERT_TRUE(scenes->LoadSceneNow(firstScene));
        }
    }

    // Quits the game as a player would (every object destroyed, progress saved); start again
    // to restart on the same saved progress.
    void ShutDown() {
        game.reset();
        content = nullptr;
        prefs = nullptr;
        world = nullptr;
        assets = nullptr;
        scenes = nullptr;
        app = nullptr;
        ads = nullptr;
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
    }

    // Runs frames until the condition holds; false after `seconds` of game time. Each frame
    // also gives the loaders' workers a moment, as real frames would.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            world->RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    platform::GameObject* Find(const std::string& path) const { return world->Find(path); }

    std::unique_ptr<GameEngine> game;
    platform::ContentLibrary* content = nullptr;
    platform::PreferencesStore* prefs = nullptr;
    platform::World* world = nullptr;
    platform::AssetSystem* assets = nullptr;
    platform::SceneManager* scenes = nullptr;
    platform::AppPlatform* app = nullptr;
    platform::LocalAdProvider* ads = nullptr;

  private:
    std::filesystem::path _root;
};

}  // namespace cardrive::testing
