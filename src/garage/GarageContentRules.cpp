#include "garage/GarageContentRules.h"

#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"

namespace cardrive {

namespace {

using platform::ContentCheckReport;
using platform::ContentLibrary;

// Walks a scene's objects; `pointer` is the JSON pointer of `node`, so each message can say
// where the spawner's count is written.
void CheckSpawners(const nlohmann::json& node, const std::string& pointer,
                   const ContentLibrary& library, const std::string& file,
                   ContentCheckReport& report) {
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array()) {
        const auto& components = node["components"];
        for (std::size_t i = 0; i < components.size(); ++i) {
            const auto& c = components[i];
            if (!c.is_object() || !c.contains("type") || c["type"] != "CarSpawner") continue;
            const std::string at = pointer + "/components/" + std::to_string(i);
            const bool given = c.contains("_vehicleCount");
            // A count that is not a whole number is the loader's error, reported with the file.
            if (given && !c["_vehicleCount"].is_number_integer()) continue;
            const long long count = given ? c["_vehicleCount"].get<long long>() : 0;
            // Looked up only for a message: a clean check then never reads the scene with
            // positions.
            const auto where = [&] {
                return library.Where(file, given ? at + "/_vehicleCount" : at) + ": CarSpawner";
            };
            if (count < 1) report.Error(where() + "._vehicleCount must be at least 1");
            for (long long n = 0; n < count; ++n) {
                const std::string key = "Car_" + std::to_string(n);
                if (!library.HasAsset(key)) {
                    report.Error(where() + "._vehicleCount is " + std::to_string(count) + " but '" +
                                 key + "' is not in assets/catalog.json");
                    break;  // one message says it; a count of a billion must not print a billion
                }
            }
        }
    }
    for (const char* list : {"children", "objects"}) {
        if (!node.contains(list) || !node[list].is_array()) continue;
        const auto& children = node[list];
        for (std::size_t i = 0; i < children.size(); ++i)
            CheckSpawners(children[i], pointer + "/" + list + "/" + std::to_string(i), library,
                          file, report);
    }
}

}  // namespace

void RegisterGarageContentRules(platform::TypeRegistry& registry) {
    // Every car a spawner can be asked for exists in the catalogue.
    registry.AddContentRule("car catalogue of the spawners",
                            [](const ContentLibrary& library, ContentCheckReport& report) {
                                for (const std::string& scene : library.SceneNames()) {
                                    const std::string file = library.SceneFile(scene);
                                    const auto& root = ParsedContent(library, file);
                                    if (!root.is_discarded())
                                        CheckSpawners(root, "", library, file, report);
                                }
                            });
}

}  // namespace cardrive
