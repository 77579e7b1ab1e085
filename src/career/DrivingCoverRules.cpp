/*
 * Registers one content rule that reports screens able to cover a driven car without a
 * BlocksDriving component. The rule makes two passes over the content library: one indexes each
 * scene's object tree and checks the overlays its loaders name, the other checks the root of each
 * JSON template for one of the listed screen components. Both work on the parsed JSON, so
 * component types are compared as strings, and nodes of an unexpected shape are passed over
 * without an error from this rule.
 */
#include "career/DrivingCoverRules.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"

namespace cardrive {

namespace {

using nlohmann::json;
using platform::ContentCheckReport;
using platform::ContentLibrary;

// Looks at the object's own components, not at those of its children. The shape is tested first
// because operator[] on a const json must not be given a missing key; a malformed object counts as
// lacking the component.
bool HasComponent(const json& object, const char* type) {
    if (!object.is_object() || !object.contains("components") || !object["components"].is_array())
        return false;
    for (const json& c : object["components"]) {
        if (c.is_object() && c.contains("type") && c["type"] == type) return true;
    }
    return false;
}

// A scene's objects by id, with their JSON pointers, and the overlays its loaders show.
struct SceneIndex {
    // The node pointers refer into the JSON given to Walk, so the index must not outlive that
    // document. If an id occurs twice, the node visited last replaces the earlier one.
    std::map<std::string, std::pair<const json*, std::string>> byId;
    std::map<std::string, std::string> shownByLoaders;  // id -> pointer of the Loader
    bool drivesACar = false;

    // Visits the tree depth first and extends the JSON pointer on the way down: from the root's
    // "", the second entry of objects becomes "/objects/1" and its first child
    // "/objects/1/children/0".
    void Walk(const json& node, const std::string& pointer) {
        if (!node.is_object()) return;
        if (node.contains("id") && node["id"].is_string())
            byId[node["id"].get<std::string>()] = {&node, pointer};
        if (node.contains("components") && node["components"].is_array()) {
            const json& components = node["components"];
            for (std::size_t i = 0; i < components.size(); ++i) {
                const json& c = components[i];
                if (!c.is_object() || !c.contains("type")) continue;
                if (c["type"] == "CarSpawner") drivesACar = true;
                if (c["type"] == "Loader" && c.contains("_loadPanel") &&
                    c["_loadPanel"].is_string()) {
                    const std::string target = c["_loadPanel"].get<std::string>();
                    // Only a reference by id counts: "#overlay" is stored as "overlay", matching
                    // the keys of byId, while a lone "#" or a string without the mark is ignored.
                    if (target.size() > 1 && target[0] == '#')
                        shownByLoaders[target.substr(1)] =
                            pointer + "/components/" + std::to_string(i);
                }
            }
        }
        for (const char* list : {"objects", "children"}) {
            if (!node.contains(list) || !node[list].is_array()) continue;
            for (std::size_t i = 0; i < node[list].size(); ++i)
                Walk(node[list][i], pointer + "/" + list + "/" + std::to_string(i));
        }
    }
};

void CheckScenes(const ContentLibrary& library, ContentCheckReport& report) {
    for (const std::string& scene : library.SceneNames()) {
        const std::string file = library.SceneFile(scene);
        const json& root = ParsedContent(library, file);
        if (!root.is_object()) continue;
        SceneIndex index;
        index.Walk(root, "");
        // Judged only after the whole tree is walked, since the car spawner and the overlays may
        // come after the loader that refers to them.
        if (!index.drivesACar) continue;
        for (const auto& [id, loader] : index.shownByLoaders) {
            auto it = index.byId.find(id);
            if (it == index.byId.end()) continue;  // the reference check reports it
            if (HasComponent(*it->second.first, "BlocksDriving")) continue;
            report.Error(library.Where(file, it->second.second) + ": the loading overlay '" + id +
                         "' of scene '" + scene +
                         "' has no BlocksDriving: the car could be driven (and its pedals drawn) "
                         "under it");
        }
    }
}

// Templates whose root is a screen over the car: a mission's result panels and the dialogs
// that may open while driving (the connection check runs after every change of scene).
struct CoveringScreen {
    const char* component;
    const char* what;
};
constexpr CoveringScreen kCoveringScreens[] = {
    {"WinPanel", "result panel"}, {"LosePanel", "result panel"}, {"InternetPopUp", "dialog"},
    {"AdsPopUp", "dialog"},       {"UnlockPopUP", "dialog"},
};

void CheckCoveringTemplates(const ContentLibrary& library, ContentCheckReport& report) {
    for (const std::string& key : library.AssetKeys()) {
        const std::string file = library.AssetFile(key);
        // The length test must come first: for a four-character name, size() - 5 would wrap around
        // to a huge position and compare would throw.
        if (file.size() < 5 || file.compare(file.size() - 5, 5, ".json") != 0) continue;
        const json& root = ParsedContent(library, file);
        const CoveringScreen* screen = nullptr;
        for (const CoveringScreen& s : kCoveringScreens) {
            // With several matches the last one in the table wins, which changes only the wording
            // of the error.
            if (HasComponent(root, s.component)) screen = &s;
        }
        if (!screen || HasComponent(root, "BlocksDriving")) continue;
        report.Error(library.Where(file, "") + ": the " + screen->what + " '" + key +
                     "' has no BlocksDriving on its root: the car could be driven (and its "
                     "pedals drawn) under it");
    }
}

}  // namespace

void RegisterDrivingCoverRules(platform::TypeRegistry& registry) {
    registry.AddContentRule("screens over a driving car block its controls",
                            [](const ContentLibrary& library, ContentCheckReport& report) {
                                CheckScenes(library, report);
                                CheckCoveringTemplates(library, report);
                            });
}

}  // namespace cardrive
