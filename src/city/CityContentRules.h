#pragma once

namespace cardrive::platform {
class TypeRegistry;
}

namespace cardrive {

// The content check's conditions on the city's mission zones: each zone's mission is in the
// catalogue, no two zones share one, and winning it writes the zone's own done marker.
void RegisterCityContentRules(platform::TypeRegistry& registry);

}  // namespace cardrive
