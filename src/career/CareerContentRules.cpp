/*
 * Tests the career content against itself and writes the mismatches to a report. CheckCareer picks
 * the mission templates out of the asset keys and has CheckMissionTemplate examine each one
 * through a TemplateIndex of its components. It then gathers the chapter records from the scenes
 * and compares the catalogued and the offered pairs of chapter and mission in both directions.
 * Last, it composes the result key of each pair to find two that share one. Findings are
 * collected, so one faulty template does not keep the others from being checked.
 */
#include "career/CareerContentRules.h"

#include <climits>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "career/IWinEventListener.h"
#include "career/MissionLoader.h"
#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"

namespace cardrive {

namespace {

using nlohmann::json;
using platform::ContentCheckReport;
using platform::ContentLibrary;

// One component of a template file, with where it is written.
struct Found {
    // Points into the parsed document and is no copy, so that document must outlive the index.
    const json* component = nullptr;
    // A JSON pointer such as "/children/0/components/2", handed to library.Where when a message
    // needs a place.
    std::string pointer;
};

// The template's objects by id ("#id" in references), and each object's components by type.
struct TemplateIndex {
    // One entry per type within an id: of two components with the same type, the later replaces
    // the earlier.
    std::map<std::string, std::map<std::string, Found>> byId;
    std::vector<Found> roots;  // mission roots

    // Visits an object's own components first, then its children, lengthening the pointer at each
    // level. Skipped entries still count in the index, so the second child's first component is
    // "/children/1/components/0" whatever precedes it.
    void Walk(const json& node, const std::string& pointer) {
        if (!node.is_object()) return;
        const std::string id =
            node.contains("id") && node["id"].is_string() ? node["id"].get<std::string>() : "";
        if (node.contains("components") && node["components"].is_array()) {
            const auto& components = node["components"];
            for (std::size_t i = 0; i < components.size(); ++i) {
                const json& c = components[i];
                if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) continue;
                Found found{&c, pointer + "/components/" + std::to_string(i)};
                // An object without an id cannot be named by a reference, so its components stay
                // out of the map; a root is still collected below.
                if (!id.empty()) byId[id][c["type"].get<std::string>()] = found;
                // The pointer is empty just for the file's top object, so a ParkignMission on a
                // child is not taken for the root.
                if (c["type"] == "ParkignMission" && pointer.empty()) roots.push_back(found);
            }
        }
        if (node.contains("children") && node["children"].is_array()) {
            const auto& children = node["children"];
            for (std::size_t i = 0; i < children.size(); ++i)
                Walk(children[i], pointer + "/children/" + std::to_string(i));
        }
    }

    // The component a "#id:Type" reference names, or null.
    const Found* Resolve(const std::string& reference) const {
        // "#clock:Timer" splits into the id "clock" and the type "Timer". A reference without the
        // '#' or the colon resolves to null, as does an unknown id or type.
        const auto colon = reference.find(':');
        if (reference.empty() || reference[0] != '#' || colon == std::string::npos) return nullptr;
        auto object = byId.find(reference.substr(1, colon - 1));
        if (object == byId.end()) return nullptr;
        auto component = object->second.find(reference.substr(colon + 1));
        return component == object->second.end() ? nullptr : &component->second;
    }
};

// Asks the registered type and not a list of names, so a new win listener type needs no change
// here. An unregistered type, or one without throwPointer, counts as no listener.
bool IsWinListener(const ContentLibrary& library, const std::string& typeName) {
    const platform::TypeInfo* type = library.Types().Find(typeName);
    return type && type->throwPointer &&
           platform::detail::CatchesPointer<IWinEventListener>(type->throwPointer);
}

// Values of the wrong kind are the loader's errors, reported with their place; here they read as
// absent, so the rule goes on through every file instead of stopping at the first.
std::string Text(const json& c, const char* field) {
    // The contains test must come before the index: on a const json, operator[] requires the key
    // to exist.
    return c.is_object() && c.contains(field) && c[field].is_string() ? c[field].get<std::string>()
                                                                      : std::string();
}

int Int(const json& c, const char* field, int fallback) {
    if (!c.is_object() || !c.contains(field) || !c[field].is_number_integer()) return fallback;
    // Read as 64 bits before the range test, so 3000000000 gives the fallback instead of a
    // narrowed, wrong number.
    const auto value = c[field].get<long long>();
    return value < INT_MIN || value > INT_MAX ? fallback : static_cast<int>(value);
}

bool IsType(const json& c, const char* type) {
    return c.is_object() && c.contains("type") && c["type"] == type;
}

// Checks one template in three passes: the root's required fields, its service list, then the
// pairing of clocks and star scores. Only an unreadable file or a missing root ends it early;
// other errors add up, so one run shows them together.
void CheckMissionTemplate(const ContentLibrary& library, const std::string& key,
                          ContentCheckReport& report) {
    const std::string file = library.AssetFile(key);
    const json& root = ParsedContent(library, file);
    if (root.is_discarded()) return;  // the file check reports it
    TemplateIndex index;
    index.Walk(root, "");
    const std::string name = "mission template '" + key + "'";
    if (index.roots.empty()) {
        report.Error(library.Where(file, "") + ": " + name +
                     " has no ParkignMission on its root object; the mission loader needs one");
        return;
    }
    const json& mission = *index.roots.front().component;
    // Places are looked up only for a message: a clean check then never reads the file with
    // positions.
    const auto where = [&] {
        return library.Where(file, index.roots.front().pointer) + ": " + name;
    };
    // This tests only that something is written in the field. A value that is not a string reads
    // as empty through Text and is reported as well.
    for (const char* field :
         {"_missionReward", "_winPanelPrefab", "_losePanelPrefab", "_winChecker", "_spawnPoint"}) {
        if (Text(mission, field).empty())
            report.Error(where() + " leaves ParkignMission." + std::string(field) + " empty");
    }
    // Two views of the same list: the set answers whether a reference is listed, while the vector
    // keeps order and duplicates. Its pointers lead into the index's maps, which must not change
    // from here on.
    std::set<std::string> listed;
    std::vector<std::pair<std::string, const Found*>> services;
    int winListeners = 0;
    if (mission.contains("_services") && mission["_services"].is_array()) {
        for (const json& entry : mission["_services"]) {
            const std::string reference = entry.is_string() ? entry.get<std::string>() : "";
            const Found* found = index.Resolve(reference);
            if (!found) {
                report.Error(
                    where() + " lists the service '" + reference +
                    "', which is not a component of the template; every entry must name one");
                // An entry that does not resolve is left out of both collections, so it cannot
                // count as a clock or a win listener later.
                continue;
            }
            listed.insert(reference);
            const std::string type = reference.substr(reference.find(':') + 1);
            services.emplace_back(type, found);
            if (IsWinListener(library, type)) ++winListeners;
        }
    }
    // Only listed services were counted, so a win listener that sits in the template but not in
    // _services does not satisfy this.
    if (winListeners == 0)
        report.Error(where() +
                     " lists no win listener (such as a ParkingTimer) among its services: "
                     "it could never be won");
    // Each clock ticks into a star score: one must listen to it, and be switched on with it.
    std::map<std::string, int> boundClocks;
    for (const auto& [type, found] : services) {
        if (type != "StarScore") continue;
        const json& score = *found->component;
        const std::string clock = Text(score, "_timer");
        const std::string& pointer = found->pointer;
        const auto at = [&] { return library.Where(file, pointer) + ": " + name; };
        // Clocks are matched by the text of the reference, so _timer must be spelled as in
        // _services. An empty _timer is reported here too, since an empty reference never resolves
        // and is never listed.
        if (!listed.count(clock)) {
            report.Error(at() + ": StarScore._timer '" + clock +
                         "' is not a Timer listed among the mission's services");
        }
        // The loop over the listed clocks reads just the presence of the key, not the number.
        ++boundClocks[clock];
        const json limits =
            score.contains("_timeToStarConverter") ? score["_timeToStarConverter"] : json::object();
        // A limit left out reads as 30 or 60 before the comparison. A file that sets only
        // TwoStarLimit to 25 is therefore reported, as 30 is not below 25; equal limits are
        // reported too.
        const int three = Int(limits, "ThreeStarLimit", 30);
        const int two = Int(limits, "TwoStarLimit", 60);
        if (three >= two)
            report.Error(at() + ": StarScore._timeToStarConverter.ThreeStarLimit (" +
                         std::to_string(three) + ") must be below TwoStarLimit (" +
                         std::to_string(two) + ")");
    }
    // The opposite direction of the loop above: there each score needs a listed clock, here each
    // listed clock needs a score.
    for (const std::string& reference : listed) {
        if (reference.substr(reference.find(':') + 1) == "Timer" && !boundClocks.count(reference))
            report.Error(where() + " lists the clock '" + reference +
                         "' without a StarScore bound to it");
    }
}

// The chapter records of every selection screen: the missions counts by chapter, and where.
struct ChapterRecords {
    // The index is the chapter number, so the order must be that of _chapterInfo.
    std::vector<int> missionsCount;
    std::string file;
    std::string pointer;
};

// Follows both "objects" and "children", so one recursion serves a scene's top level and the
// objects nested in it. It goes on after a match and collects each selecter it meets.
void FindSelecters(const json& node, const std::string& pointer, const ContentLibrary& library,
                   const std::string& file, std::vector<ChapterRecords>& out) {
    if (!node.is_object()) return;
    if (node.contains("components") && node["components"].is_array()) {
        const auto& components = node["components"];
        for (std::size_t i = 0; i < components.size(); ++i) {
            const json& c = components[i];
            if (!IsType(c, "MissionCarierSelecter")) continue;
            ChapterRecords records;
            records.file = file;
            records.pointer = pointer + "/components/" + std::to_string(i);
            if (c.contains("_chapterInfo") && c["_chapterInfo"].is_array()) {
                // A chapter without a usable count adds 0 and is not skipped, so later chapters
                // keep their numbers: 10, absent, 5 becomes 10, 0, 5.
                for (const json& chapter : c["_chapterInfo"])
                    records.missionsCount.push_back(Int(chapter, "_missionsCount", 0));
            }
            out.push_back(records);
        }
    }
    for (const char* list : {"children", "objects"}) {
        if (!node.contains(list) || !node[list].is_array()) continue;
        const auto& children = node[list];
        for (std::size_t i = 0; i < children.size(); ++i)
            FindSelecters(children[i], pointer + "/" + list + "/" + std::to_string(i), library,
                          file, out);
    }
}

void CheckCareer(const ContentLibrary& library, ContentCheckReport& report) {
    // Numbers with leading zeros do not match, so a pair has one spelling: "Carier1_10" is chapter
    // 1, mission 10, while "Carier01_10" is passed over as some other asset.
    static const std::regex missionKey("Carier(0|[1-9][0-9]*)_(0|[1-9][0-9]*)");
    std::set<std::pair<int, int>> catalogued;
    for (const std::string& key : library.AssetKeys()) {
        std::smatch m;
        if (!std::regex_match(key, m, missionKey)) continue;
        catalogued.emplace(std::stoi(m[1]), std::stoi(m[2]));
        CheckMissionTemplate(library, key, report);
    }

    std::vector<ChapterRecords> screens;
    for (const std::string& scene : library.SceneNames()) {
        const std::string file = library.SceneFile(scene);
        const json& root = ParsedContent(library, file);
        if (!root.is_discarded()) FindSelecters(root, "", library, file, screens);
    }
    // Gathered over all the screens, so a mission offered by any one of them counts as reachable.
    std::set<std::pair<int, int>> offered;
    for (const ChapterRecords& screen : screens) {
        for (std::size_t c = 0; c < screen.missionsCount.size(); ++c) {
            for (int m = 0; m < screen.missionsCount[c]; ++m) {
                const int chapter = static_cast<int>(c);
                offered.emplace(chapter, m);
                if (!catalogued.count({chapter, m})) {
                    report.Error(library.Where(screen.file, screen.pointer) + ": chapter " +
                                 std::to_string(chapter) + " has " +
                                 std::to_string(screen.missionsCount[c]) + " missions but '" +
                                 MissionCarierStarter::MissionKey(chapter, m) +
                                 "' is not in assets/catalog.json");
                    // Leaves the chapter at its first missing mission: ten missions with none
                    // catalogued give one error, not ten.
                    break;
                }
            }
        }
    }
    // With no selection screen nothing is offered, and every catalogued mission would be reported
    // as unreachable.
    if (!screens.empty()) {
        for (const auto& [chapter, mission] : catalogued) {
            if (!offered.count({chapter, mission}))
                report.Error(
                    library.Where("catalog.json",
                                  "/assets/" + MissionCarierStarter::MissionKey(chapter, mission)) +
                    ": '" + MissionCarierStarter::MissionKey(chapter, mission) +
                    "' is in no chapter of the career selection, so no player reaches it");
        }
    }

    // Result keys have no separator between chapter and mission.
    std::set<std::pair<int, int>> every = catalogued;
    // Offered missions join the catalogued ones, so a clash is also found for a mission that has
    // no template yet.
    every.insert(offered.begin(), offered.end());
    std::map<std::string, std::pair<int, int>> owners;
    for (const auto& pair : every) {
        const std::string key = MissionCarierStarter::ResultKey(pair.first, pair.second);
        // Chapter 1 mission 11 and chapter 11 mission 1 both end in "111". emplace keeps the first
        // owner, and since the set is sorted, that is the lower pair; the second one is reported
        // against it.
        auto [it, fresh] = owners.emplace(key, pair);
        if (!fresh) {
            report.Error(
                library.Where("catalog.json", "/assets/" + MissionCarierStarter::MissionKey(
                                                               pair.first, pair.second)) +
                ": stored key '" + key + "' would hold the result of both '" +
                MissionCarierStarter::MissionKey(it->second.first, it->second.second) + "' and '" +
                MissionCarierStarter::MissionKey(pair.first, pair.second) +
                "'; keep chapters and missions below 10 or renumber them");
        }
    }
}

}  // namespace

// CheckCareer has internal linkage, so this registration is how code elsewhere gets to run it.
void RegisterCareerContentRules(platform::TypeRegistry& registry) {
    registry.AddContentRule("career missions and chapters", CheckCareer);
}

}  // namespace cardrive
