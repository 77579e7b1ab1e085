#include "tuning/TuningContentRules.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/ParsedContent.h"
#include "shell/SavedState.h"
#include "tuning/PrefabItemToSell.h"

namespace cardrive {

namespace {

using platform::ContentCheckReport;
using platform::ContentLibrary;

struct ListedItem {
    int index = 0;
    std::string key;
};

// The items of a list, in label order; empty when the label is missing.
std::vector<ListedItem> ItemsOf(const ContentLibrary& library, const std::string& label,
                                ContentCheckReport& report) {
    std::vector<ListedItem> items;
    if (!library.HasLabel(label)) {
        report.Error(library.Where("catalog.json", "/labels") + ": no label '" + label +
                     "'; every car's tune handler loads it");
        return items;
    }
    for (const std::string& key : library.LabelKeys(label)) {
        const std::string file = library.AssetFile(key);
        auto prepared = library.PrepareRecord(key);
        if (!prepared) continue;  // the loader has said what is wrong with the file
        auto item = std::dynamic_pointer_cast<const PrefabItemToSell>(prepared.value);
        if (!item) {
            report.Error(file + ": asset '" + key + "' under the label '" + label +
                         "' is not a PrefabItemToSell record");
            continue;
        }
        if (!item->_component) {
            report.Error(library.Where(file, "/_component") + ": item '" + key +
                         "' has no _component template");
        }
        items.push_back({item->_itemIndex, key});
    }
    return items;
}

// Ownership markers are written by item index and read by position: the two agree only when a
// list's item indices are 0, 1, 2 and so on. With n items, an index outside 0...n-1 or a repeat
// is what breaks that, and the item holding it is the one to mend.
void CheckItemIndices(const ContentLibrary& library, const std::string& label,
                      ContentCheckReport& report) {
    const std::vector<ListedItem> items = ItemsOf(library, label, report);
    const int count = static_cast<int>(library.LabelKeys(label).size());
    std::map<int, std::string> seen;
    for (const ListedItem& item : items) {
        // Looked up only for a message: a clean check then never reads the file with positions.
        const auto where = [&] {
            return library.Where(library.AssetFile(item.key), "/_itemIndex") + ": item '" +
                   item.key + "', label '" + label +
                   "': the item indices must be 0, 1, 2 ... without gaps or repeats, ";
        };
        if (item.index < 0 || item.index >= count) {
            report.Error(where() + "but this item has index " + std::to_string(item.index) +
                         " in a list of " + std::to_string(count));
        } else if (auto [it, fresh] = seen.emplace(item.index, item.key); !fresh) {
            report.Error(where() + "but index " + std::to_string(item.index) +
                         " is also held by '" + it->second + "'");
        }
    }
}

struct CarTuneKeys {
    std::string car;
    std::string file;     // of the car's template
    std::string pointer;  // of the handler's tune index
    int index = 0;
    std::string ring = "RingTuneIndex";
    std::string material = "MaterialTuneIndex";
};

// The tune handler of every car template "Car_0", "Car_1", ... in the catalog.
std::vector<CarTuneKeys> CarsOf(const ContentLibrary& library) {
    std::vector<CarTuneKeys> cars;
    for (int n = 0; library.HasAsset("Car_" + std::to_string(n)); ++n) {
        const std::string key = "Car_" + std::to_string(n);
        const auto& root = ParsedContent(library, library.AssetFile(key));
        if (!root.is_object() || !root.contains("components") || !root["components"].is_array())
            continue;
        const auto& components = root["components"];
        for (std::size_t i = 0; i < components.size(); ++i) {
            const auto& c = components[i];
            if (!c.is_object() || !c.contains("type") || c["type"] != "CarTuneHandler") continue;
            // Values of the wrong type are the loader's errors; here they keep their defaults.
            auto text = [&c](const char* field, const std::string& fallback) {
                return c.contains(field) && c[field].is_string() ? c[field].get<std::string>()
                                                                 : fallback;
            };
            CarTuneKeys keys;
            keys.car = key;
            const std::string at = "/components/" + std::to_string(i);
            keys.file = library.AssetFile(key);
            keys.pointer = c.contains("index") ? at + "/index" : at;
            if (c.contains("index") && c["index"].is_number_integer())
                keys.index = c["index"].get<int>();
            keys.ring = text("RingTuneSaveKey", keys.ring);
            keys.material = text("MaterialTuneSaveKey", keys.material);
            cars.push_back(keys);
        }
    }
    return cars;
}

// Composed keys have no separator: the rim marker of item 2 of tune index 3 and the rim
// selection of tune index 32 are one text. Cars of different tune indices must never meet so.
void CheckComposedKeys(const ContentLibrary& library, ContentCheckReport& report) {
    const std::vector<CarTuneKeys> cars = CarsOf(library);
    const auto ringCount = library.HasLabel("_ring") ? library.LabelKeys("_ring").size() : 0;
    const auto materialCount =
        library.HasLabel("_material") ? library.LabelKeys("_material").size() : 0;
    std::map<std::string, std::pair<int, std::string>> owners;  // key -> tune index, what
    const CarTuneKeys* current = nullptr;  // the car whose keys are claimed; its file is named
    auto claim = [&](const std::string& key, int tuneIndex, const std::string& what) {
        auto [it, fresh] = owners.emplace(key, std::make_pair(tuneIndex, what));
        if (!fresh && it->second.first != tuneIndex) {
            report.Error(library.Where(current->file, current->pointer) + ": stored key '" + key +
                         "' would be both " + it->second.second + " and " + what +
                         "; give the cars tune indices whose keys cannot meet");
        }
    };
    for (const CarTuneKeys& car : cars) {
        current = &car;
        claim(ComposeKey(car.ring, car.index), car.index, "the rim selection of " + car.car);
        claim(ComposeKey(car.material, car.index), car.index,
              "the material selection of " + car.car);
        for (std::size_t i = 0; i < ringCount; ++i) {
            claim(ComposeKey(ComposeKey(car.ring, car.index), static_cast<int>(i)), car.index,
                  "the marker of rim " + std::to_string(i) + " of " + car.car);
        }
        for (std::size_t i = 0; i < materialCount; ++i) {
            claim(ComposeKey(ComposeKey(car.material, car.index), static_cast<int>(i)), car.index,
                  "the marker of material " + std::to_string(i) + " of " + car.car);
        }
    }
}

}  // namespace

void RegisterTuningContentRules(platform::TypeRegistry& registry) {
    registry.AddContentRule("tune item indices",
                            [](const ContentLibrary& library, ContentCheckReport& report) {
                                CheckItemIndices(library, "_ring", report);
                                CheckItemIndices(library, "_material", report);
                            });
    registry.AddContentRule("tune keys of the cars", CheckComposedKeys);
}

}  // namespace cardrive
