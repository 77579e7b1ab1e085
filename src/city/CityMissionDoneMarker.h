#pragma once

#include <string>

#include "career/WinConditionsChecker.h"
#include "platform/core/Component.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// On a city mission's root: a win, with any stars, marks the mission done, so its zone stays
// hidden from the next load of the city. The best stars are the mission root's to keep.
class CityMissionDoneMarker : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<CityMissionDoneMarker>& type);

    void Awake() override;

    platform::Ref<WinConditionsChecker> _winChecker;
    // The zone's done marker: the mission type's name and its index, as "Parking0".
    std::string _doneKey;

  private:
    void MarkDone();
};

}  // namespace cardrive
