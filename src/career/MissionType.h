#pragma once

#include <string>

namespace cardrive {

// The kinds of city mission. The value names are the first part of a city mission's asset key
// and of its done marker, so they are stored texts and must not change.
enum class MissionType : int { Parking = 0, Parkour = 1, BoxCrash = 2 };

// The value name ("Parking", "Parkour", "BoxCrash"); empty for a value outside the list.
std::string MissionTypeName(MissionType type);

}  // namespace cardrive
