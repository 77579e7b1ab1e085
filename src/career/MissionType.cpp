/*
 * Maps each mission type to its fixed text; the switch has no default case, so compilers can warn
 * when a new type lacks one.
 */
#include "career/MissionType.h"

namespace cardrive {

std::string MissionTypeName(MissionType type) {
    switch (type) {
        case MissionType::Parking:
            return "Parking";
        case MissionType::Parkour:
            return "Parkour";
        case MissionType::BoxCrash:
            return "BoxCrash";
    }
    return {};
}

}  // namespace cardrive
