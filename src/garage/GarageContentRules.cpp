#include "garage/GarageContentRules.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

namespace {

using platform::ContentCheckReport;
using platform::ContentLibrary;

void CheckSpawners(const nlohmann::json& node, const ContentLibrary& library,
                   const std::string& file, ContentCheckReport& report) {
    if (node.is_object() && node.contains("components") && node["components"].is_array()) {
        for (const auto& c : node["components"]) {
            if (!c.is_object() || c.value("type", "") != "CarSpawner") continue;
            const int count = c.value("_vehicleCount", 0);
            if (count < 1) report.Error(file + ": CarSpawner._vehicleCount must be at least 1");
            for (int i = 0; i < count; ++i) {
                const std::string key = "Car_" + std::to_string(i);
                if (!library.HasAsset(key)) {
                    report.Error(file + ": CarSpawner._vehicleCount is " + std::to_string(count) +
                                 " but '" + key + "' is not in assets/catalog.json");
                }
            }
        }
    }
    const nlohmann::json* children = nullptr;
    if (node.is_object() && node.contains("children")) children = &node["children"];
    if (node.is_object() && node.contains("objects")) children = &node["objects"];
    if (children && children->is_array()) {
        for (const auto& child : *children) CheckSpawners(child, library, file, report);
    }
}

}  // namespace

void RegisterGarageContentRules(platform::TypeRegistry& registry) {
    // Every car a spawner can be asked for exists in the catalogue.
    registry.AddContentRule("car catalogue of the spawners",
                            [](const ContentLibrary& library, ContentCheckReport& report) {
                                for (const std::string& scene : library.SceneNames()) {
                                    const std::string file = library.SceneFile(scene);
                                    std::string text;
                                    if (!library.ReadText(file, text)) continue;
                                    auto root = nlohmann::json::parse(text, nullptr, false);
                                    if (!root.is_discarded())
                                        CheckSpawners(root, library, file, report);
                                }
                            });
}

}  // namespace cardrive
