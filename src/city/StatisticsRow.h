#pragma once

#include <string>

#include "platform/data/TypeRegistry.h"

namespace cardrive {

// Which lifetime total a statistics row shows. Not the order of the race types.
enum class TypeOfStats : int { Drift = 0, Drive = 1, Jump = 2 };

// One row of the statistics screen: its caption and the total it shows.
struct Description {
    static void Reflect(platform::StructBuilder<Description>& type) {
        type.Field("_description", &Description::_description).Field("_type", &Description::_type);
    }

    // The stored total of the row; "ERROR" (a key nothing writes, so 0) for an unknown type.
    std::string _keyToLoad() const;

    std::string _description;
    TypeOfStats _type = TypeOfStats::Drift;
};

}  // namespace cardrive
