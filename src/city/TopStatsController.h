#pragma once

#include <vector>

#include "city/StatisticsRow.h"
#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

class StatisticUI;

// Opens the statistics screen: the one placed in the scene while it exists, else a new copy.
class TopStatsController : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<TopStatsController>& type);

    void SpawnStats();

    platform::TemplateRef _prefab;  // its root carries a StatisticUI
    platform::Ref<StatisticUI> _sceneObject;
    std::vector<Description> _descriptions;
    std::vector<platform::Ref<platform::GameObject>> _objectsAfterReturn;
};

}  // namespace cardrive
