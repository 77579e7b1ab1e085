#pragma once
// A copy of the shipped assets in a temporary folder (so a test can damage or extend it), the real
// type registry, scene manager, asset system, preferences store and local ad provider, and a world
// driven headless at 60 frames per second. Small scenes written by a test join the project's
// scene list.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>

#include "GameEngine.h"
#include "garage/CarSpawner.h"
#include "platform/ads/LocalAdProvider.h"
#include "platform/app/AppPlatform.h"
#include "platform/assets/AssetSystem.h"
#include "platform/core/World.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "shell/GameBehavior.h"
#include "shell/Loader.h"

namespace cardrive::testing {

class GarageFixture : public ::testing::Test {
  protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    GarageFixture() {
        std::random_device rd;
        _root = std::filesystem::temp_directory_path() /
                ("cardrive-garage-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(_root);
        std::filesystem::copy(CARDRIVE_ASSETS_DIR, _root / "assets",
                              std::filesystem::copy_options::recursive);
        RegisterEveryType(types);
        GameBehavior::IsInMission = false;
    }

    ~GarageFixture() override {
        world.reset();
        assets.reset();
        if (prefs) prefs->Close();
        prefs.reset();
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

    std::filesystem::path AssetPath(const std::string& relative) const {
        return _root / "assets" / relative;
    }

    void WriteAsset(const std::string& relative, const std::string& text) {
        const auto path = AssetPath(relative);
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path) << text;
    }
    std::string ReadAsset(const std::string& relative) const {
        std::ifstream in(AssetPath(relative));
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    nlohmann::ordered_json ReadJson(const std::string& relative) const {
        return nlohmann::ordered_json::parse(ReadAsset(relative));
    }
    void WriteJson(const std::string& relative, const nlohmann::ordered_json& j) {
        WriteAsset(relative, j.dump(2));
    }

    // Adds a scene (its objects as JSON text) to the project under this name.
    void AddScene(const std::string& name, const std::string& objects) {
        WriteAsset("scenes/test_" + name + ".json", "{ \"objects\": [" + objects + "] }");
        auto project = ReadJson("project.json");
        project["scenes"][name] = "scenes/test_" + name + ".json";
        WriteJson("project.json", project);
    }
    // Points a catalog key at another file, or adds it.
    void SetCatalogEntry(const std::string& key, const std::string& file) {
        auto catalog = ReadJson("catalog.json");
        catalog["assets"][key] = file;
        WriteJson("catalog.json", catalog);
    }
    void SetLabel(const std::string& label, const std::vector<std::string>& keys) {
        auto catalog = ReadJson("catalog.json");
        catalog["labels"][label] = keys;
        WriteJson("catalog.json", catalog);
    }

    // Opens the content and starts the engine services; loads the first scene when given.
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
        config.adsKey = "test-key";
        app = static_cast<platform::AppPlatform*>(
            world->AddSystem(std::make_unique<platform::AppPlatform>(config)));
        app->SetOpener([](const std::string&) { return true; });
        platform::LocalAdProvider::Timing timing;
        timing.cacheDelay = 0.1;
        ads = static_cast<platform::LocalAdProvider*>(
            world->AddSystem(std::make_unique<platform::LocalAdProvider>(*world, timing)));
        if (!firstScene.empty()) {
            ASSERT_TRUE(scenes->LoadSceneNow(firstScene));
        }
    }

    // The shipped start scene (dialog host, ad service, release registry), then the garage with
    // its first car announced.
    void BootToGarage() {
        Boot();
        EnterGarage();
    }
    // After Boot, once the test has prepared the store.
    void EnterGarage() {
        ASSERT_TRUE(scenes->LoadSceneNow("Start"));
        ASSERT_TRUE(RunUntil([&] { return scenes->ActiveSceneName() == "Garage"; }));
        ASSERT_TRUE(WaitForCar());
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world->RunFrame(kFrame);
    }

    // Runs frames until the condition holds; false after `seconds` of game time. Each frame also
    // gives the loaders' workers a moment, as real frames would.
    template <class Condition>
    bool RunUntil(Condition condition, double seconds = 5.0) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            world->RunFrame(kFrame);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return condition();
    }

    CarSpawner* Spawner() const { return world->FindObjectOfType<CarSpawner>(true); }
    platform::VehicleController* Car() const {
        CarSpawner* spawner = Spawner();
        return spawner ? spawner->currentCar() : nullptr;
    }
    bool OverlayShown() const {
        const Loader* loader = world->FindObjectOfType<Loader>(true);
        return loader && loader->_loadPanel && loader->_loadPanel->activeSelf();
    }
    // Until a car is announced and the overlay is gone.
    bool WaitForCar(double seconds = 5.0) {
        return RunUntil([&] { return Car() && !OverlayShown(); }, seconds);
    }
    // Root objects with this name that are not on their way out.
    int CountRoots(const std::string& name) const {
        int n = 0;
        for (platform::GameObject* root : world->Roots()) {
            if (root->name() == name && !root->IsDestroyPending()) ++n;
        }
        return n;
    }

    platform::GameObject* Find(const std::string& path) const { return world->Find(path); }
    platform::Button* ButtonAt(const std::string& path) const {
        platform::GameObject* o = Find(path);
        return o ? o->GetComponent<platform::Button>() : nullptr;
    }
    // Presses as a player would: only an active, interactable button reacts.
    bool Press(const std::string& path) {
        platform::Button* b = ButtonAt(path);
        EXPECT_TRUE(b) << path;
        return b && b->Press();
    }

    // The main colour the first material of a renderer shows.
    static platform::Color ColorOf(platform::GameObject& car, const std::string& child) {
        platform::GameObject* o = car.FindChild(child);
        auto* r = o ? o->GetComponent<platform::MeshRenderer>() : nullptr;
        if (!r || r->sharedMaterials().empty()) return platform::Color{-1, -1, -1, -1};
        return r->sharedMaterials().front()->color();
    }

    platform::TypeRegistry types;
    std::unique_ptr<platform::ContentLibrary> content;
    std::unique_ptr<platform::PreferencesStore> prefs;
    std::unique_ptr<platform::World> world;
    std::unique_ptr<platform::AssetSystem> assets;
    platform::SceneManager* scenes = nullptr;
    platform::AppPlatform* app = nullptr;
    platform::LocalAdProvider* ads = nullptr;

  private:
    std::filesystem::path _root;
};

inline void ExpectColor(const platform::Color& actual, const platform::Color& expected,
                        const char* what = "") {
    EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

}  // namespace cardrive::testing
