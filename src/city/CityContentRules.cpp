#include "city/CityContentRules.h"

#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "career/MissionType.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

namespace {

using nlohmann::json;
using platform::ContentCheckReport;
using platform::ContentLibrary;

const json* ComponentOf(const json& object, const std::string& type) {
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (const json& c : object["components"]) {
        if (c.is_object() && c.value("type", "") == type) return &c;
    }
    return nullptr;
}

// The done key the mission's template writes on a win, or why there is none.
bool TemplateDoneKey(const ContentLibrary& library, const std::string& key, std::string& doneKey,
                     std::string& file) {
    file = library.AssetFile(key);
    std::string text;
    if (!library.ReadText(file, text)) return false;
    const json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) return false;
    const json* marker = ComponentOf(root, "CityMissionDoneMarker");
    if (!marker) return false;
    doneKey = marker->value("_doneKey", "");
    return true;
}

void CheckZone(const json& object, const json& starter, const ContentLibrary& library,
               const std::string& file, std::map<std::string, std::string>& seen,
               ContentCheckReport& report) {
    const std::string name = object.value("name", "?");
    const int type = starter.value("_missionType", 0);
    const int index = starter.value("_missionIndex", 0);
    if (type < 0 || type > 2) return;  // the field check reports a value out of the enumeration
    const std::string key = MissionTypeName(static_cast<MissionType>(type)) + std::to_string(index);
    const std::string where = file + ": MissionCityStarter on '" + name + "'";
    if (auto [it, fresh] = seen.emplace(key, name); !fresh) {
        report.Error(where + " offers the mission '" + key + "' that '" + it->second +
                     "' offers too: winning one would hide both zones; give it another index");
    }
    if (!library.HasAsset(key)) {
        report.Error(where + ": its mission '" + key +
                     "' is not in assets/catalog.json; the zone would offer a mission that cannot "
                     "load");
        return;
    }
    std::string doneKey;
    std::string templateFile;
    if (!TemplateDoneKey(library, key, doneKey, templateFile)) {
        report.Error(templateFile + ": the root of city mission '" + key +
                     "' has no CityMissionDoneMarker: winning it would not hide its zone");
    } else if (doneKey != key) {
        report.Error(templateFile + ": CityMissionDoneMarker._doneKey is '" + doneKey +
                     "' but the mission is '" + key + "': winning it would hide another zone");
    }
}

void Walk(const json& node, const ContentLibrary& library, const std::string& file,
          std::map<std::string, std::string>& seen, ContentCheckReport& report) {
    if (!node.is_object()) return;
    if (const json* starter = ComponentOf(node, "MissionCityStarter"))
        CheckZone(node, *starter, library, file, seen, report);
    for (const char* list : {"children", "objects"}) {
        if (node.contains(list) && node[list].is_array()) {
            for (const json& child : node[list]) Walk(child, library, file, seen, report);
        }
    }
}

}  // namespace

void RegisterCityContentRules(platform::TypeRegistry& registry) {
    registry.AddContentRule("city zones offer missions that mark them done",
                            [](const ContentLibrary& library, ContentCheckReport& report) {
                                for (const std::string& scene : library.SceneNames()) {
                                    const std::string file = library.SceneFile(scene);
                                    std::string text;
                                    if (!library.ReadText(file, text)) continue;
                                    const json root = json::parse(text, nullptr, false);
                                    std::map<std::string, std::string> seen;
                                    if (!root.is_discarded())
                                        Walk(root, library, file, seen, report);
                                }
                            });
}

}  // namespace cardrive
