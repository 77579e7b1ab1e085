/*
 * Loads the rim and material lists when a car awakes, then reads the car's saved choices from the
 * preferences store and pushes them into its tune components. Awake starts LoadRoutine, which
 * waits for both lists, sorts them, calls LoadTune and finally raises the completion event. Rims
 * and materials are saved as positions in the sorted lists, while paint, glass and neon are saved
 * channel by channel under suffixed keys. Material has to go on before body paint, because a
 * material replaces the paint.
 */
#include "tuning/CarTuneHandler.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/prefs/PreferencesStore.h"

namespace cardrive {

using platform::Color;
using platform::Log;

// The _ring and _material lists are not bound here; LoadRoutine fills them at run time.
void CarTuneHandler::Reflect(platform::TypeBuilder<CarTuneHandler>& type) {
    type.Field("BodyTuneSaveKey", &CarTuneHandler::BodyTuneSaveKey)
        .Field("GlassTuneSaveKey", &CarTuneHandler::GlassTuneSaveKey)
        .Field("RingTuneSaveKey", &CarTuneHandler::RingTuneSaveKey)
        .Field("MaterialTuneSaveKey", &CarTuneHandler::MaterialTuneSaveKey)
        .Field("NeonTuneSaveKey", &CarTuneHandler::NeonTuneSaveKey)
        .Field("index", &CarTuneHandler::index)
        .Field("_defaultParametrs", &CarTuneHandler::_defaultParametrs)
        .Field("IsUsingTune", &CarTuneHandler::IsUsingTune)
        .Field("_bodyTune", &CarTuneHandler::_bodyTune)
        .Field("_glassTune", &CarTuneHandler::_glassTune)
        .Field("_neonTune", &CarTuneHandler::_neonTune)
        .Field("_ringTune", &CarTuneHandler::_ringTune)
        .Field("_materialTune", &CarTuneHandler::_materialTune);
}

// A null record is dropped silently and one of another type is logged, so the result can be
// shorter than the input. Item indices 2, 0, 2 come out as 0, 2, 2, with the two 2s still in the
// order they were loaded.
ItemList SortedItems(const std::vector<std::shared_ptr<const platform::DataRecord>>& records,
                     const std::string& label) {
    ItemList items;
    items.reserve(records.size());
    for (const auto& record : records) {
        if (auto item = std::dynamic_pointer_cast<const PrefabItemToSell>(record)) {
            items.push_back(std::move(item));
        } else if (record) {
            Log::Error("asset '" + record->AssetKey() + "' under the label '" + label +
                       "' is not a PrefabItemToSell; it is left out of the list");
        }
    }
    // The sort has to be stable because saved choices are positions in this list: if two items
    // with the same _itemIndex could trade places, a saved position would pick the other one.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto& a, const auto& b) { return a->_itemIndex < b->_itemIndex; });
    return items;
}

void CarTuneHandler::Awake() {
    if (!world().services().assets) {
        Log::Error("CarTuneHandler on '" + gameObject().name() +
                   "': no asset system; the tune is not loaded");
        return;
    }
    StartRoutine(LoadRoutine());
}

void CarTuneHandler::OnDestroy() {
    // The lists are shared by every car; the records stay alive while a shop or a pending
    // advertisement step still holds them, so the handles can go with the car.
    _ringLoad.Reset();
    _materialLoad.Reset();
}

platform::Routine CarTuneHandler::LoadRoutine() {
    auto& assets = *world().services().assets;
    // Both loads are started before either is awaited, so they can overlap instead of running one
    // after the other.
    _ringLoad = assets.LoadAllAsync("_ring");
    _materialLoad = assets.LoadAllAsync("_material");
    co_await platform::WaitFor{_ringLoad};
    co_await platform::WaitFor{_materialLoad};
    // A list that failed still lets the car be announced with whatever tunes can be applied.
    if (_ringLoad->Succeeded()) {
        _ring = SortedItems(_ringLoad->Records(), "_ring");
    } else {
        Log::Error("car '" + gameObject().name() + "': the rim list '_ring' failed to load (" +
                   _ringLoad->Error() + "); its rims stay as authored");
    }
    if (_materialLoad->Succeeded()) {
        _material = SortedItems(_materialLoad->Records(), "_material");
    } else {
        Log::Error("car '" + gameObject().name() +
                   "': the material list '_material' failed to load (" + _materialLoad->Error() +
                   "); its material stays as authored");
    }
    LoadTune();
    // The flag is set before the event is raised, so a listener that asks IsLoaded() already gets
    // true, and LoadTune has run by then.
    _loaded = true;
    _onLoadingCompleted.Invoke();
}

// With 5 items and a default of 0, a stored 7 lies outside 0 to 4, so 0 is returned with a
// warning. With a default of 9 neither fits and the result is -1, which callers take as "leave the
// part alone". An empty list gives -1 before the store is read. The bad stored value is not
// overwritten, so the warning returns on the next load. The store pointer is used unchecked, so
// callers must test it first, as LoadTune does.
int CarTuneHandler::PositionToRestore(const ItemList& items, const std::string& key,
                                      int defaultPosition, const char* what) const {
    if (items.empty()) return -1;
    const int count = static_cast<int>(items.size());
    int position = world().services().prefs->GetInt(key, defaultPosition);
    if (position >= 0 && position < count) return position;
    if (defaultPosition >= 0 && defaultPosition < count) {
        Log::Warning("stored " + std::string(what) + " position " + std::to_string(position) +
                     " under '" + key + "' is outside the list of " + std::to_string(count) +
                     " items; car '" + gameObject().name() + "' wears the default position " +
                     std::to_string(defaultPosition));
        return defaultPosition;
    }
    Log::Error("car '" + gameObject().name() + "': neither the stored " + what + " position " +
               std::to_string(position) + " nor the default " + std::to_string(defaultPosition) +
               " lies in the list of " + std::to_string(count) + " items");
    return -1;
}

// Each channel falls back to the default on its own, so a key with only red stored mixes that red
// with the default green and blue. Alpha is fixed at 1 whatever is stored under the "a" suffix.
void CarTuneHandler::RestoreBodyPaint() {
    auto* prefs = world().services().prefs;
    BodyColorTune* body = _bodyTune.Get();
    if (!prefs || !body || !IsUsingTune) return;
    const std::string key = _bodyTuneSaveKey();
    const Color& d = _defaultParametrs._bodyColor;
    body->ChangeTune(Color{prefs->GetFloat(key + "r", d.r), prefs->GetFloat(key + "g", d.g),
                           prefs->GetFloat(key + "b", d.b), 1.0f});
}

void CarTuneHandler::LoadTune() {
    auto* prefs = world().services().prefs;
    if (!prefs) {
        Log::Error("CarTuneHandler: no preferences store; the car keeps its authored look");
        return;
    }
    if (IsUsingTune) {
        if (MaterialTuneComponent* material = _materialTune.Get()) {
            int position = PositionToRestore(_material, _materialTuneSaveKey(),
                                             _defaultParametrs._materialIndex, "material");
            if (position >= 0)
                material->ChangeTune(_material[static_cast<std::size_t>(position)]->_component);
        }
        RestoreBodyPaint();
        if (GlassColorTune* glass = _glassTune.Get()) {
            const std::string key = _glassTuneSaveKey();
            const Color& d = _defaultParametrs._glassColor;
            Color color{prefs->GetFloat(key + "r", d.r), prefs->GetFloat(key + "g", d.g),
                        prefs->GetFloat(key + "b", d.b), prefs->GetFloat(key + "a", d.a)};
            glass->ChangeTune(color);
            glass->ChangeAlpha(color.a);
        }
        if (NeonTuneComponent* neon = _neonTune.Get()) {
            const std::string key = _neonTuneSaveKey();
            // Neon has no entry in DefaultParametrs: with nothing stored, all four channels are 0,
            // which is the switched-off look.
            Color color{prefs->GetFloat(key + "r", 0.0f), prefs->GetFloat(key + "g", 0.0f),
                        prefs->GetFloat(key + "b", 0.0f), prefs->GetFloat(key + "a", 0.0f)};
            neon->ChangeTune(color);
        }
    }
    // Rims stand outside the IsUsingTune block, so a car with that flag off still gets its stored
    // or default rims.
    if (RingTuneComponent* rims = _ringTune.Get()) {
        int position =
            PositionToRestore(_ring, _ringTuneSaveKey(), _defaultParametrs._ringIndex, "rim");
        if (position >= 0) rims->ChangeTune(_ring[static_cast<std::size_t>(position)]->_component);
    }
}

}  // namespace cardrive
