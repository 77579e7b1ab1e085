/*
 * Turns the player's car entering and leaving a trigger volume into the start and cancellation of
 * a timing run. The trigger callbacks reduce a collider to its object, and the body methods then
 * filter by enabled state and tag. This component hosts the routine, while the timer holds the
 * handle that lets leaving stop it.
 */
#include "career/ParkingPlace.h"

#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"

namespace cardrive {

void ParkingPlace::Reflect(platform::TypeBuilder<ParkingPlace>& type) {
    type.Field("_timer", &ParkingPlace::_timer);
}

void ParkingPlace::OnTriggerEnter(platform::Collider& other) {
    OnBodyEntered(other.gameObject());
}

void ParkingPlace::OnTriggerExit(platform::Collider& other) {
    OnBodyLeft(other.gameObject());
}

void ParkingPlace::OnBodyEntered(const platform::GameObject& body) {
    if (!IsEnabled || !body.CompareTag(PlayerTag)) return;
    ParkingTimer* timer = _timer.Get();
    if (!timer) return;
    // Must come before the start: the run ends without counting if it finds the timer's object
    // inactive.
    timer->gameObject().SetActive(true);
    // Hosted here: hiding the countdown does not by itself end the run.
    timer->TrackRun(StartRoutine(timer->CheckTime()));
}

void ParkingPlace::OnBodyLeft(const platform::GameObject& body) {
    if (!IsEnabled || !body.CompareTag(PlayerTag)) return;
    if (ParkingTimer* timer = _timer.Get()) timer->CancelCheck();
}

}  // namespace cardrive
