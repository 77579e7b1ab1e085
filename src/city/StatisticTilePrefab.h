#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace cardrive {

// One tile of the statistics screen: a caption and a stored total.
class StatisticTilePrefab : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<StatisticTilePrefab>& type);

    void Initilize(const std::string& description, float values);

    // A float as the statistics show it: up to seven significant digits, no grouping.
    static std::string FormatValue(float value);

    platform::Ref<platform::Text> _description;
    platform::Ref<platform::Text> _values;
};

}  // namespace cardrive
