/*
 * Fills one tile with its caption and its number turned into text; a missing text reference skips
 * just that part.
 */
#include "city/StatisticTilePrefab.h"

#include <cstdio>

#include "platform/core/Transform.h"

namespace cardrive {

void StatisticTilePrefab::Reflect(platform::TypeBuilder<StatisticTilePrefab>& type) {
    type.Field("_description", &StatisticTilePrefab::_description)
        .Field("_values", &StatisticTilePrefab::_values);
}

std::string StatisticTilePrefab::FormatValue(float value) {
    char buffer[32];
    // 1234.5 gives "1234.5", while 12345678 needs eight digits and becomes "1.234568e+07".
    std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return buffer;
}

void StatisticTilePrefab::Initilize(const std::string& description, float values) {
    if (platform::Text* text = _description.Get()) text->SetText(description);
    if (platform::Text* text = _values.Get()) text->SetText(FormatValue(values));
    // UpdateValues parents the tile before this call, so a scale changed by the parenting is
    // overwritten here.
    transform().SetLocalScale(glm::vec3(1.0f));
}

}  // namespace cardrive
