/*
 * Opens the statistics screen and hands it the rows to show, together with an action that
 * activates a list of objects when the player returns.
 */
#include "city/TopStatsController.h"

#include "city/StatisticUI.h"
#include "platform/core/World.h"
#include "platform/data/ObjectTemplate.h"

namespace cardrive {

void TopStatsController::Reflect(platform::TypeBuilder<TopStatsController>& type) {
    type.Field("_prefab", &TopStatsController::_prefab)
        .Field("_sceneObject", &TopStatsController::_sceneObject)
        .Field("_descriptions", &TopStatsController::_descriptions)
        .Field("_objectsAfterReturn", &TopStatsController::_objectsAfterReturn)
        .Operation("SpawnStats", &TopStatsController::SpawnStats);
}

void TopStatsController::SpawnStats() {
    // The list is copied into the action, so the action does not need this controller to exist
    // when the button is clicked. Objects destroyed by then are skipped.
    auto returnAction = [objects = _objectsAfterReturn] {
        for (const auto& object : objects) {
            if (platform::GameObject* o = object.Get()) o->SetActive(true);
        }
    };
    StatisticUI* screen = _sceneObject.Get();
    if (!screen) screen = platform::InstantiateAs<StatisticUI>(world(), _prefab);
    if (!screen) return;
    screen->UpdateValues(returnAction, _descriptions);
}

}  // namespace cardrive
