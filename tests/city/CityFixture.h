#pragma once
// A small city for tests of its components: the scene flow and a wallet, with the objects and
// templates each test adds, played by the engine the game runs on.
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Text.h"
#include "shell/MoneyService.h"
#include "shell/ShellFixture.h"

namespace cardrive::testing {

class CityFixture : public ShellFixture {
  protected:
    // A "City" scene holding the flow, a wallet on "Money" and `objects`, with these
    // templates ("key" -> JSON of the template's root object).
    void StartCity(const std::string& objects,
                   const std::vector<std::pair<std::string, std::string>>& templates = {}) {
        std::vector<std::pair<std::string, std::string>> catalog;
        for (const auto& [key, json] : templates) {
            WriteAsset("templates/" + key + ".json", json);
            catalog.emplace_back(key, "templates/" + key + ".json");
        }
        WriteProject({"City"}, "City", catalog);
        WriteAsset("scenes/City.json", FlowScene(false, objects.empty() ? "" : ",\n" + objects));
        Boot("City");
        Frames(1);
    }

    std::string TextAt(const std::string& path) const {
        platform::GameObject* o = Find(path);
        auto* text = o ? o->GetComponent<platform::Text>() : nullptr;
        return text ? text->text() : "<no text at " + path + ">";
    }
    int Balance() const { return world->FindObjectOfType<MoneyService>()->Balance(); }
    // Every root object of the scene with this name.
    int CountRoots(const std::string& name) const {
        int n = 0;
        for (const platform::GameObject* root : world->Roots()) n += root->name() == name;
        return n;
    }
};

}  // namespace cardrive::testing
