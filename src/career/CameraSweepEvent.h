#pragma once

#include "career/PreMissionEventsHandler.h"
#include "platform/core/GameObject.h"
#include "platform/data/TypeRegistry.h"
#include "platform/vehicle/FollowCamera.h"

namespace cardrive {

// Before a mission: the camera circles once over the marked bay so the player sees where to
// park, then hands back to the follow camera. Skip cuts it short.
class CameraSweepEvent : public PremissionEvent {
  public:
    static void Reflect(platform::TypeBuilder<CameraSweepEvent>& type);

    platform::Routine StartEvent() override;
    void Skip() { _skipped = true; }

    platform::Ref<platform::GameObject> _camera;
    platform::Ref<platform::FollowCamera> _followCamera;
    // Shown while the sweep runs.
    platform::Ref<platform::GameObject> _skipControl;
    float _duration = 2.0f;  // seconds of scaled time
    float _radius = 16.0f;
    float _height = 12.0f;
    float _sweepDegrees = 120.0f;

  private:
    void Finish();
    bool _skipped = false;
};

}  // namespace cardrive
