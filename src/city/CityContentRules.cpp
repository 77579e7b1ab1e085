/*
 * Checks that every mission zone in a scene can load its mission and that winning it marks that
 * same zone as done. A registered rule walks each scene's JSON tree, and each object with a
 * starter component has its mission key built from type and index. That key must be unique within
 * the scene, present in the asset library, and equal to the done key in the mission template's
 * root. Problems go to the report and the walk continues, so one run can list several.
 */
#include "city/CityContentRules.h"

#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "career/MissionType.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"

namespace cardrive {

namespace {

using nlohmann::json;
using platform::ContentCheckReport;
using platform::ContentLibrary;

// A field of the kind asked for, or nothing: a value of another kind is the field check's to
// report, and must not stop this rule.
std::optional<std::string> Text(const json& object, const char* key) {
    // On a value that is not a JSON object, find returns end(), so such input gives nothing rather
    // than throwing.
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    return it->get<std::string>();
}
std::optional<int> Whole(const json& object, const char* key) {
    const auto it = object.find(key);
    // Only numbers written as integers pass: 2 is accepted, 2.0 is not.
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    return it->get<int>();
}

// Returns the first component of the given type, or null if there is none. The pointer leads into
// the JSON passed in and is valid only as long as that document is.
const json* ComponentOf(const json& object, const std::string& type) {
    if (!object.contains("components") || !object["components"].is_array()) return nullptr;
    for (const json& c : object["components"]) {
        // A component without a text type yields an empty optional, which equals no string, so it
        // is passed over.
        if (c.is_object() && Text(c, "type") == type) return &c;
    }
    return nullptr;
}

// The done key the mission's template writes on a win, or why there is none.
bool TemplateDoneKey(const ContentLibrary& library, const std::string& key, std::string& doneKey,
                     std::string& file) {
    // Set before any return, so the caller can name the file in its error even when the result is
    // false.
    file = library.AssetFile(key);
    const json& root = ParsedContent(library, file);
    if (root.is_discarded()) return false;
    const json* marker = ComponentOf(root, "CityMissionDoneMarker");
    if (!marker) return false;
    // A marker without a text key gives an empty string. A mission key always ends in a number, so
    // the caller's comparison then fails and reports it.
    doneKey = Text(*marker, "_doneKey").value_or("");
    return true;
}

void CheckZone(const json& object, const json& starter, const ContentLibrary& library,
               const std::string& file, std::map<std::string, std::string>& seen,
               ContentCheckReport& report) {
    const std::string name = Text(object, "name").value_or("?");
    const int type = Whole(starter, "_missionType").value_or(0);
    // Kept optional to tell two cases apart: a missing index counts as 0, while one that is
    // present but not an integer ends the check.
    const std::optional<int> index = Whole(starter, "_missionIndex");
    // The field check reports a value of another kind or out of the enumeration.
    if (type < 0 || type > 2 || (starter.contains("_missionIndex") && !index)) return;
    // Type 1 with index 4 gives "Parkour4". The range check above matters here, since a type
    // outside it has an empty name and the key would be a bare number.
    const std::string key =
        MissionTypeName(static_cast<MissionType>(type)) + std::to_string(index.value_or(0));
    const std::string where = file + ": MissionCityStarter on '" + name + "'";
    // emplace keeps the first zone's name, so a third zone with the same key is also reported
    // against the first. The checks below still run for a duplicate.
    if (auto [it, fresh] = seen.emplace(key, name); !fresh) {
        report.Error(where + " offers the mission '" + key + "' that '" + it->second +
                     "' offers too: winning one would hide both zones; give it another index");
    }
    // Without the asset there is no template to open, so the marker checks are skipped.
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

// Visits an object before its descendants, in file order, which decides which of two zones with
// the same key counts as the first.
void Walk(const json& node, const ContentLibrary& library, const std::string& file,
          std::map<std::string, std::string>& seen, ContentCheckReport& report) {
    if (!node.is_object()) return;
    if (const json* starter = ComponentOf(node, "MissionCityStarter"))
        CheckZone(node, *starter, library, file, seen, report);
    // An object may carry either list or both; a missing list, or one that is not an array, is
    // passed over.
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
                                    const json& root = ParsedContent(library, file);
                                    // Created anew for each scene, so the same mission offered in
                                    // two different scenes is not a duplicate.
                                    std::map<std::string, std::string> seen;
                                    // A scene file that does not parse is left out by this rule,
                                    // and the remaining scenes are still checked.
                                    if (!root.is_discarded())
                                        Walk(root, library, file, seen, report);
                                }
                            });
}

}  // namespace cardrive
