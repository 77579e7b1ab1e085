#pragma once

#include <functional>
#include <vector>

#include "city/StatisticsRow.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Transform.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"

namespace cardrive {

// The statistics screen: one tile per row, and a return button.
class StatisticUI : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<StatisticUI>& type);

    // Fills the screen. A screen filled again (one placed in the scene and opened twice)
    // replaces its tiles and its return listener, so it never shows a row twice.
    void UpdateValues(std::function<void()> returnAction,
                      const std::vector<Description>& descriptions);
    void Return();

    std::size_t TileCount() const { return _tiles.size(); }

    platform::Ref<platform::GameObject> _root;  // the parent of the tiles
    platform::Ref<platform::Button> _returnButton;
    platform::TemplateRef _tilePrefab;  // its root carries a StatisticTilePrefab

  private:
    void ClearTiles();
    std::vector<platform::Ref<platform::GameObject>> _tiles;
    platform::Event<>::Token _returnListener = 0;
};

}  // namespace cardrive
