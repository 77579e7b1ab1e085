#pragma once

#include "career/AbstractMissionService.h"
#include "career/ParkingTimer.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive {

// The marked bay, a trigger volume: the car driving in starts the parking timer, driving out
// cancels it. Switched off, it ignores the car.
class ParkingPlace : public AbstractMissionService {
  public:
    static void Reflect(platform::TypeBuilder<ParkingPlace>& type);

    void EnableService() override { IsEnabled = true; }
    void DisableService() override { IsEnabled = false; }

    void OnTriggerEnter(platform::Collider& other) override;
    void OnTriggerExit(platform::Collider& other) override;
    // A body's object entered or left the volume.
    void OnBodyEntered(const platform::GameObject& body);
    void OnBodyLeft(const platform::GameObject& body);

    platform::Ref<ParkingTimer> _timer;
    bool IsEnabled = false;
};

// The tag that marks every scene object of the player's car.
inline constexpr const char* PlayerTag = "Player";

}  // namespace cardrive
