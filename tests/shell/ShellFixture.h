#pragma once
// A small game for shell tests: an assets folder written by the test (project, catalog, scenes
// and templates), the real type registry, scene manager, asset system and preferences store,
// and a world driven headless at 60 frames per second.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>

#include "AllGameTypes.h"
#include "platform/app/AppPlatform.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/UiTypes.h"
#include "shell/GameBehavior.h"

namespace cardrive::testing {

class ShellFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    ShellFixture() {
        std::random_device rd;
        _root = std::filesystem::temp_directory_path() /
                ("cardrive-shell-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_root / "assets");
        RegisterAllGameTypes(types);
        platform::RegisterUiTypes(types);
        GameBehavior::IsInMission = false;
    }

    ~ShellFixture() override {
        world.reset();
        assets.reset();
        if (prefs) prefs->Close();
        prefs.reset();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

    void WriteAsset(const std::string& relative, const std::string& text) {
        const auto path = _root / "assets" / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }

    // A project with these scenes ("Name" -> scenes/name.json must be written separately) and
    // catalog entries ("key" -> file).
    void WriteProject(const std::vector<std::string>& scenes, const std::string& start,
                      const std::vector<std::pair<std::string, std::string>>& catalog = {}) {
        std::string list;
        for (const auto& s : scenes)
            list += (list.empty() ? "" : ", ") + ("\"" + s + "\": \"scenes/" + s + ".json\"");
        WriteAsset("project.json", "{ \"packageId\": \"com.example.test\", \"startScene\": \"" +
                                       start + "\", \"scenes\": {" + list + "} }");
        std::string entries;
        for (const auto& [k, f] : catalog)
            entries += (entries.empty() ? "" : ", ") + ("\"" + k + "\": \"" + f + "\"");
        WriteAsset("catalog.json", "{ \"assets\": {" + entries + "}, \"labels\": {} }");
    }

    // Opens the content and starts the engine services; loads the start scene when given.
    void Boot(const std::string& firstScene = {}) {
        content = std::make_unique<platform::ContentLibrary>((_root / "assets").string(), types);
        ASSERT_TRUE(content->IsOpen())
            << (content->OpenErrors().empty() ? "" : content->OpenErrors()[0]);
        platform::PreferencesStore::Options options;
        options.directory = (_root / "data").string();
        prefs = std::make_unique<platform::PreferencesStore>(options);
        world = std::make_unique<platform::World>();
        world->services().prefs = prefs.get();
        world->services().types = &types;
        assets = std::make_unique<platform::AssetSystem>(*world, *content);
        world->services().assets = assets.get();
        scenes = static_cast<platform::SceneManager*>(
            world->AddSystem(std::make_unique<platform::SceneManager>(*world, *content)));
        world->services().scenes = scenes;
        platform::AppConfig config;
        config.packageId = "com.example.test";
        config.adsKey = adsKey;
        app = static_cast<platform::AppPlatform*>(
            world->AddSystem(std::make_unique<platform::AppPlatform>(config)));
        app->SetOpener([](const std::string&) { return true; });
        if (!firstScene.empty()) {
            ASSERT_TRUE(scenes->LoadSceneNow(firstScene));
        }
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
    }

    // Runs frames until the condition holds; false after `seconds` of game time. Each frame
    // also gives the scene manager's worker a moment, as real frames would.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            world->RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }
    bool RunUntilScene(const std::string& name, double seconds = 5.0) {
        return RunUntil([&] { return scenes->ActiveSceneName() == name; }, seconds);
    }
    // Runs until the object at the path is another one than `before` (the scene was rebuilt).
    bool RunUntilRebuilt(const std::string& path, const platform::GameObject* before,
                         double seconds = 5.0) {
        return RunUntil(
            [&] {
                const auto* now = Find(path);
                return now && now != before;
            },
            seconds);
    }

    platform::GameObject* Find(const std::string& path) const { return world->Find(path); }

    std::string adsKey;  // set before Boot
    platform::TypeRegistry types;
    std::unique_ptr<platform::ContentLibrary> content;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<platform::AssetSystem> assets;
    platform::SceneManager* scenes = nullptr;
    platform::AppPlatform* app = nullptr;

  private:
    std::filesystem::path _root;
};

// A scene with the scene flow, its overlay and a wallet on "Money" with one display.
inline std::string FlowScene(bool bannerNeeded = false, const std::string& extraObjects = "") {
    return std::string(R"({ "objects": [
  { "name": "Flow", "id": "flow", "components": [
      { "type": "SceneLoaderSystem", "_sceneLoader": "#loader:Loader" },
      { "type": "GameBehavior", "IsBannerNeeded": )") +
           (bannerNeeded ? "true" : "false") + R"( },
      { "type": "MoneyService", "_totalMoneyKey": "Money", "_uiMoney": ["#money:MoneyUISystem"] } ] },
  { "name": "Ui", "id": "loader", "components": [ { "type": "Loader", "_loadPanel": "#overlay" } ],
    "children": [
      { "name": "Overlay", "id": "overlay", "active": false, "children": [
          { "name": "Spinner", "components": [ { "type": "LoaderAnimation" } ] } ] },
      { "name": "Money", "id": "money", "components": [ { "type": "Text", "text": "" },
          { "type": "MoneyUISystem", "_moneyText": "#money:Text" } ] } ] })" +
           extraObjects + "\n] }";
}

}  // namespace cardrive::testing
