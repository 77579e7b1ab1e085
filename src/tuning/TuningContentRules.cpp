#include "tuning/TuningContentRules.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/data/ContentCheck.h"
#include "platform/data/ContentLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "shell/SavedState.h"
#include "tuning/PrefabItemToSell.h"

namespace cardrive {

namespace {

using platform::ContentCheckReport;
using platform::ContentLibrary;

// The item indices of each list, in label order; empty when the label is missing.
std::vector<int> ItemIndices(const ContentLibrary& library, const std::string& label,
                             ContentCheckReport& report) {
    std::vector<int> indices;
    if (!library.HasLabel(label)) {
        report.Error("assets/catalog.json: no label '" + label +
                     "'; every car's tune handler loads it");
        return indices;
    }
    for (const std::string& key : library.LabelKeys(label)) {
        auto prepared = library.PrepareRecord(key);
        auto item = std::dynamic_pointer_cast<const PrefabItemToSell>(prepared.value);
        if (!item) {
            report.Error("asset '" + key + "' under the label '" + label + "' (" +
                         library.AssetFile(key) + ") is not a PrefabItemToSell record");
            continue;
        }
        if (!item->_component) {
            report.Error("item '" + key + "' (" + library.AssetFile(key) +
                         ") has no _component template");
        }
        indices.push_back(item->_itemIndex);
    }
    return indices;
}

// Ownership markers are written by item index and read by position: the two agree only when a
// list's item indices are 0, 1, 2 and so on.
void CheckItemIndices(const ContentLibrary& library, const std::string& label,
                      ContentCheckReport& report) {
    std::vector<int> indices = ItemIndices(library, label, report);
    std::sort(indices.begin(), indices.end());
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (indices[i] != static_cast<int>(i)) {
            report.Error("label '" + label +
                         "': the item indices must be 0, 1, 2 ... without gaps or repeats "
                         "(position " +
                         std::to_string(i) + " holds item index " + std::to_string(indices[i]) +
                         ")");
            return;
        }
    }
}

struct CarTuneKeys {
    std::string car;
    int index = 0;
    std::string ring = "RingTuneIndex";
    std::string material = "MaterialTuneIndex";
};

// The tune handler of every car template "Car_0", "Car_1", ... in the catalog.
std::vector<CarTuneKeys> CarsOf(const ContentLibrary& library) {
    std::vector<CarTuneKeys> cars;
    for (int n = 0; library.HasAsset("Car_" + std::to_string(n)); ++n) {
        const std::string key = "Car_" + std::to_string(n);
        std::string text;
        if (!library.ReadText(library.AssetFile(key), text)) continue;
        auto root = nlohmann::json::parse(text, nullptr, false);
        if (!root.is_object() || !root.contains("components") || !root["components"].is_array())
            continue;
        for (const auto& c : root["components"]) {
            if (!c.is_object() || c.value("type", "") != "CarTuneHandler") continue;
            CarTuneKeys keys;
            keys.car = key;
            keys.index = c.value("index", 0);
            keys.ring = c.value("RingTuneSaveKey", keys.ring);
            keys.material = c.value("MaterialTuneSaveKey", keys.material);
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
    auto claim = [&](const std::string& key, int tuneIndex, const std::string& what) {
        auto [it, fresh] = owners.emplace(key, std::make_pair(tuneIndex, what));
        if (!fresh && it->second.first != tuneIndex) {
            report.Error("stored key '" + key + "' would be both " + it->second.second + " and " +
                         what + "; give the cars tune indices whose keys cannot meet");
        }
    };
    for (const CarTuneKeys& car : cars) {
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
