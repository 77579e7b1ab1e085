#pragma once

#include <string>
#include <vector>

#include "platform/assets/AssetSystem.h"
#include "platform/core/Color.h"
#include "platform/core/Event.h"
#include "platform/core/Handle.h"
#include "platform/data/TypeRegistry.h"
#include "shell/SavedState.h"
#include "tuning/ColorTunes.h"
#include "tuning/ItemTunes.h"
#include "tuning/PrefabItemToSell.h"

namespace cardrive {

// A car's look when nothing is stored.
struct DefaultParametrs {
    platform::Color _bodyColor = platform::Color::White();
    platform::Color _glassColor{0.1f, 0.1f, 0.1f, 0.6f};
    int _ringIndex = 0;
    int _materialIndex = 0;

    static void Reflect(platform::StructBuilder<DefaultParametrs>& type) {
        type.Field("_bodyColor", &DefaultParametrs::_bodyColor)
            .Field("_glassColor", &DefaultParametrs::_glassColor)
            .Field("_ringIndex", &DefaultParametrs::_ringIndex)
            .Field("_materialIndex", &DefaultParametrs::_materialIndex);
    }
};

// Restores a car's stored tune when the car is created and composes its per-car keys. The
// car is handed over (and announced) only after _onLoadingCompleted, so everyone sees it tuned.
class CarTuneHandler : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CarTuneHandler>& type);

    std::string BodyTuneSaveKey = "BodyTune";
    std::string GlassTuneSaveKey = "GlassTune";
    std::string RingTuneSaveKey = "RingTuneIndex";
    std::string MaterialTuneSaveKey = "MaterialTuneIndex";
    std::string NeonTuneSaveKey = "NeonTune";
    int index = 0;
    DefaultParametrs _defaultParametrs;
    bool IsUsingTune = true;

    platform::Ref<BodyColorTune> _bodyTune;
    platform::Ref<GlassColorTune> _glassTune;
    platform::Ref<NeonTuneComponent> _neonTune;
    platform::Ref<RingTuneComponent> _ringTune;
    platform::Ref<MaterialTuneComponent> _materialTune;

    // Sorted by item index once loaded.
    ItemList _ring;
    ItemList _material;

    // Raised once, after the stored tune has been applied (also when a list failed to load:
    // the car must never hang unannounced behind the overlay).
    platform::Event<> _onLoadingCompleted;

    std::string _bodyTuneSaveKey() const { return ComposeKey(BodyTuneSaveKey, index); }
    std::string _glassTuneSaveKey() const { return ComposeKey(GlassTuneSaveKey, index); }
    std::string _ringTuneSaveKey() const { return ComposeKey(RingTuneSaveKey, index); }
    std::string _materialTuneSaveKey() const { return ComposeKey(MaterialTuneSaveKey, index); }
    std::string _neonTuneSaveKey() const { return ComposeKey(NeonTuneSaveKey, index); }

    bool IsLoaded() const { return _loaded; }

    void Awake() override;
    void OnDestroy() override;

    // Applies the stored tune onto the tune components.
    void LoadTune();
    // The stored paint (or the default) over whatever material the body shows: a material
    // replaces the body's paint, so putting the worn material back must bring the paint too.
    void RestoreBodyPaint();

  private:
    platform::Routine LoadRoutine();
    // The stored position when it lies inside the list, else the default position (warned).
    // -1 when neither fits.
    int PositionToRestore(const ItemList& items, const std::string& key, int defaultPosition,
                          const char* what) const;

    platform::AssetHandle _ringLoad;
    platform::AssetHandle _materialLoad;
    bool _loaded = false;
};

// Sorts loaded records by item index, keeping the loader's order among equal indices; records
// of other types are skipped with an error naming their key.
ItemList SortedItems(const std::vector<std::shared_ptr<const platform::DataRecord>>& records,
                     const std::string& label);

}  // namespace cardrive
