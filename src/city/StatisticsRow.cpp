/*
 * Maps the kind of a statistics row to the preferences key of its total.
 */
#include "city/StatisticsRow.h"

#include "shell/StringConstants.h"

namespace cardrive {

std::string Description::_keyToLoad() const {
    switch (_type) {
        case TypeOfStats::Drift:
            return StringConstants::DriftCounter;
        case TypeOfStats::Drive:
            return StringConstants::DriveCounter;
        case TypeOfStats::Jump:
            return StringConstants::JumpCounter;
    }
    // Reached only by a number outside the enumeration, such as 3.
    return "ERROR";
}

}  // namespace cardrive
