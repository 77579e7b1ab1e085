#pragma once

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleDashboard.h"

namespace cardrive {

// The speed of the player's car on the city's interface, in whole km/h.
class Speedometer : public platform::Component {
  public:
    static void Reflect(platform::TypeBuilder<Speedometer>& type);
    void Update() override;

    platform::Ref<platform::VehicleDashboard> _dashboard;
    platform::Ref<platform::Text> _speedText;

  private:
    int _shown = -1;  // rebuilt only when the whole number changes
};

}  // namespace cardrive
