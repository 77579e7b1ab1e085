/*
 * Checks the prize tables written in the scene files. The registered rule parses each scene of the
 * library, Walk descends through its nodes while building the JSON pointer of the current place,
 * and CheckTable adds up the shares of each CaseSlotSpawner it meets and reports a sum that is not
 * 1.
 */
#include "prize_case/PrizeContentRules.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "prize_case/Prize.h"
#include "shell/ParsedContent.h"

namespace cardrive {

namespace {

using platform::ContentCheckReport;
using platform::ContentLibrary;

void CheckTable(const nlohmann::json& spawner, const std::string& pointer,
                const ContentLibrary& library, const std::string& file,
                ContentCheckReport& report) {
    // A spawner without a prize array is passed over, but an empty array sums to 0 and is
    // reported.
    if (!spawner.contains("_prizes") || !spawner["_prizes"].is_array()) return;
    float sum = 0.0f;
    for (const auto& entry : spawner["_prizes"]) {
        if (!entry.is_string()) continue;
        const std::string text = entry.get<std::string>();
        if (text.rfind("asset:", 0) != 0) continue;
        // Drops the six characters of the prefix: "asset:gold" asks for the record "gold".
        const auto record = library.PrepareRecord(text.substr(6));
        const auto* prize = dynamic_cast<const Prize*>(record.value.get());
        if (!prize) continue;  // the general check reports records that do not load
        // The same running sum in single precision as the draw makes.
        sum += prize->Probability;
    }
    // The tolerance absorbs single precision rounding: ten shares of 0.1 add up to slightly more
    // than 1 and still pass. Shares of 0.5 and 0.4 give 0.9 and are reported, since the last prize
    // would get about half of all draws.
    if (std::abs(sum - 1.0f) > 1e-5f) {
        report.Error(library.Where(file, pointer + "/_prizes") +
                     ": CaseSlotSpawner._prizes add up to " + std::to_string(sum) + ", not 1: " +
                     (sum > 1.0f ? "the prizes after the sum passes 1 are never drawn"
                                 : "the last prize takes every draw left over") +
                     "; change their Probability so that they add up to 1");
    }
}

// `pointer` is the JSON pointer of `node`, so the message can say where the table is written.
void Walk(const nlohmann::json& node, const std::string& pointer, const ContentLibrary& library,
          const std::string& file, ContentCheckReport& report) {
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array()) {
        const auto& components = node["components"];
        for (std::size_t i = 0; i < components.size(); ++i) {
            const auto& c = components[i];
            // A type that is not a text is the loader's error, reported with its place.
            if (c.is_object() && c.contains("type") && c["type"] == "CaseSlotSpawner")
                CheckTable(c, pointer + "/components/" + std::to_string(i), library, file, report);
        }
    }
    // Both list names are tried on every node, so a nested table gets a pointer such as
    // /objects/0/children/2/components/1.
    for (const char* list : {"children", "objects"}) {
        if (!node.contains(list) || !node[list].is_array()) continue;
        const auto& children = node[list];
        for (std::size_t i = 0; i < children.size(); ++i)
            Walk(children[i], pointer + "/" + list + "/" + std::to_string(i), library, file,
                 report);
    }
}

}  // namespace

void RegisterPrizeContentRules(platform::TypeRegistry& registry) {
    registry.AddContentRule("prize tables add up to 1",
                            [](const ContentLibrary& library, ContentCheckReport& report) {
                                for (const std::string& scene : library.SceneNames()) {
                                    const std::string file = library.SceneFile(scene);
                                    const auto& root = ParsedContent(library, file);
                                    // A scene that could not be parsed has no tree to walk and is
                                    // skipped.
                                    if (!root.is_discarded()) Walk(root, "", library, file, report);
                                }
                            });
}

}  // namespace cardrive
