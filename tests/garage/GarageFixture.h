#pragma once
// A copy of the shipped assets in a temporary folder (so a test can damage or extend it) played by
// the engine the game runs on (GameEngine, headless), driven at 60 frames per second. Small
// scenes written by a test join the project's scene list.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "garage/CarSpawner.h"
#include "platform/render/MeshRenderer.h"
#include "platform/ui/Button.h"
#include "shell/GameBehavior.h"
#include "shell/Loader.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {

class GarageFixture : public EngineFixture {
  protected:
    GarageFixture() : EngineFixture("cardrive-garage-") {
        CopyShippedAssets();
        RegisterEveryType(types);
        GameBehavior::IsInMission = false;
    }

    // A fresh copy of the shipped assets, over whatever a test did to the last one.
    void CopyShippedAssets() {
        std::filesystem::remove_all(Root() / "assets");
        std::filesystem::copy(CARDRIVE_ASSETS_DIR, Root() / "assets",
                              std::filesystem::copy_options::recursive);
    }

    std::filesystem::path AssetPath(const std::string& relative) const {
        return Root() / "assets" / relative;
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

    // Starts the engine on the copied content; loads the first scene when given.
    void Boot(const std::string& firstScene = {}) {
        GameEngine::Options options = EngineOptions();
        options.adsKey = "test-key";
        options.adTimings.cacheDelay = 0.1;
        StartEngine(options, firstScene);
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

    platform::TypeRegistry types;  // every type, for the content check
};

inline void ExpectColor(const platform::Color& actual, const platform::Color& expected,
                        const char* what = "") {
    EXPECT_NEAR(actual.r, expected.r, 1e-5) << what;
    EXPECT_NEAR(actual.g, expected.g, 1e-5) << what;
    EXPECT_NEAR(actual.b, expected.b, 1e-5) << what;
    EXPECT_NEAR(actual.a, expected.a, 1e-5) << what;
}

}  // namespace cardrive::testing
