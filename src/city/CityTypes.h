/*
 * Declares the call that registers the city's components and content rules.
 */
#pragma once

#include "platform/data/TypeRegistry.h"

namespace cardrive {

void RegisterCityTypes(platform::TypeRegistry& registry);

}  // namespace cardrive
