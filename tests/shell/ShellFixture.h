#pragma once
// A small game for shell tests: an assets folder written by the test (project, catalog, scenes
// and templates) played by the engine the game runs on (GameEngine, headless), driven at 60
// frames per second.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "shell/GameBehavior.h"
#include "support/EngineFixture.h"

namespace cardrive::testing {

class ShellFixture : public EngineFixture {
  protected:
    ShellFixture() : EngineFixture("cardrive-shell-") {
        std::filesystem::create_directories(Root() / "assets");
        GameBehavior::IsInMission = false;
    }

    void WriteAsset(const std::string& relative, const std::string& text) {
        const auto path = Root() / "assets" / relative;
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
        WriteAsset("project.json", "{ \"packageId\": \"com.example.test\", " + storeSetting +
                                       "\"startScene\": \"" + start + "\", \"scenes\": {" + list +
                                       "} }");
        std::string entries;
        for (const auto& [k, f] : catalog)
            entries += (entries.empty() ? "" : ", ") + ("\"" + k + "\": \"" + f + "\"");
        WriteAsset("catalog.json", "{ \"assets\": {" + entries + "}, \"labels\": {} }");
    }

    // Starts the engine on the written content; loads the start scene when given.
    void Boot(const std::string& firstScene = {}) {
        GameEngine::Options options = EngineOptions();
        options.adsKey = adsKey;
        options.adTimings = adTimings;
        options.registerTypes = registerTypes;
        StartEngine(options, firstScene);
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

    // Set before WriteProject: the project's store page setting, with its trailing comma.
    std::string storeSetting = "\"storeUrl\": \"https://example.com/cardrive\", ";
    // Set before Boot.
    std::string adsKey;
    platform::LocalAdProvider::Timing adTimings;
    std::function<void(platform::TypeRegistry&)> registerTypes;  // the test's own components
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
