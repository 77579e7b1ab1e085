/*
 * Moves a camera along an arc around a parking bay found in the world, one position per frame, as
 * a coroutine. Skip only sets a flag, which the loop in StartEvent tests once per frame; both a
 * skip and a full run leave through Finish, which undoes the two switches made at the start.
 */
#include "career/CameraSweepEvent.h"

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "career/ParkingPlace.h"
#include "platform/core/World.h"

namespace cardrive {

void CameraSweepEvent::Reflect(platform::TypeBuilder<CameraSweepEvent>& type) {
    type.Field("_camera", &CameraSweepEvent::_camera)
        .Field("_followCamera", &CameraSweepEvent::_followCamera)
        .Field("_skipControl", &CameraSweepEvent::_skipControl)
        .Field("_duration", &CameraSweepEvent::_duration)
        .Field("_radius", &CameraSweepEvent::_radius)
        .Field("_height", &CameraSweepEvent::_height)
        .Field("_sweepDegrees", &CameraSweepEvent::_sweepDegrees)
        .Operation("Skip", &CameraSweepEvent::Skip);
}

platform::Routine CameraSweepEvent::StartEvent() {
    _skipped = false;
    ParkingPlace* bay = world().FindObjectOfType<ParkingPlace>();
    platform::GameObject* camera = _camera.Get();
    // Returning here comes before the follow camera is touched, so Finish has nothing to undo. A
    // positive duration also keeps the division in the loop valid.
    if (!bay || !camera || _duration <= 0.0f) co_return;
    if (platform::FollowCamera* follow = _followCamera.Get()) follow->SetEnabled(false);
    if (platform::GameObject* skip = _skipControl.Get()) skip->SetActive(true);
    const glm::vec3 centre = bay->transform().Position();
    float elapsed = 0.0f;
    while (!_skipped && elapsed < _duration) {
        // The arc is centred on -90 degrees, the bay's negative z side. With a sweep of 120 it
        // starts at -150, passes -90 at half time and approaches -30.
        const float angle = glm::radians(-90.0f + _sweepDegrees * (elapsed / _duration - 0.5f));
        const glm::vec3 position =
            centre + glm::vec3(std::cos(angle) * _radius, _height, std::sin(angle) * _radius);
        camera->transform().SetPositionAndRotation(
            position, glm::quatLookAtLH(glm::normalize(centre - position), glm::vec3(0, 1, 0)));
        co_await platform::NextFrame{};
        elapsed += world().time().deltaTime;
    }
    Finish();
}

void CameraSweepEvent::Finish() {
    if (platform::FollowCamera* follow = _followCamera.Get()) follow->SetEnabled(true);
    if (platform::GameObject* skip = _skipControl.Get()) skip->SetActive(false);
}

}  // namespace cardrive
