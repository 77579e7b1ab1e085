/*
 * Builds the statistics screen from a list of rows: the return button gets the caller's action,
 * the old tiles go, and a tile is created for each row with the total read from the preferences.
 * The references in _tiles are what lets the next filling find and remove the tiles of this one.
 */
#include "city/StatisticUI.h"

#include "city/StatisticTilePrefab.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"
#include "platform/prefs/PreferencesStore.h"

namespace cardrive {

void StatisticUI::Reflect(platform::TypeBuilder<StatisticUI>& type) {
    type.Field("_root", &StatisticUI::_root)
        .Field("_returnButton", &StatisticUI::_returnButton)
        .Field("_tilePrefab", &StatisticUI::_tilePrefab)
        .Operation("Return", &StatisticUI::Return);
}

void StatisticUI::UpdateValues(std::function<void()> returnAction,
                               const std::vector<Description>& descriptions) {
    if (platform::Button* button = _returnButton.Get()) {
        // A zero token means no listener has been attached yet, as on the first filling.
        if (_returnListener) button->onClick.Unsubscribe(_returnListener);
        _returnListener = button->onClick.Subscribe(this, std::move(returnAction));
    }
    ClearTiles();
    platform::PreferencesStore* prefs = world().services().prefs;
    for (const Description& row : descriptions) {
        auto* tile = platform::InstantiateAs<StatisticTilePrefab>(world(), _tilePrefab);
        // A tile that cannot be created costs its own row only; the rows after it are still built.
        if (!tile) continue;
        tile->transform().SetParent(_root ? &_root->transform() : &transform(), true);
        // Without a preferences store the tile shows 0 instead of being left out.
        const float total = prefs ? prefs->GetFloat(row._keyToLoad(), 0.0f) : 0.0f;
        tile->Initilize(row._description, total);
        _tiles.emplace_back(&tile->gameObject());
    }
}

void StatisticUI::ClearTiles() {
    for (auto& tile : _tiles) {
        if (platform::GameObject* object = tile.Get()) {
            // Hidden now, gone at the end of the frame: the screen never shows both sets.
            object->SetActive(false);
            world().Destroy(object);
        }
    }
    _tiles.clear();
}

void StatisticUI::Return() {
    world().Destroy(&gameObject());
}

}  // namespace cardrive
