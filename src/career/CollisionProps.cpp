/*
 * Turns contact with the player's car into a lost mission: the physics callback hands the other
 * body's object to OnTouched, which invokes the lose event only while the service is enabled.
 */
#include "career/CollisionProps.h"

#include "career/ParkingPlace.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collision.h"

namespace cardrive {

void CollisionProps::Reflect(platform::TypeBuilder<CollisionProps>& type) {
    type.Field("_description", &CollisionProps::_description);
}

void CollisionProps::OnCollisionEnter(const platform::Collision& collision) {
    if (collision.gameObject) OnTouched(*collision.gameObject);
}

void CollisionProps::OnTouched(const platform::GameObject& other) {
    // A contact made while disabled is dropped, not remembered for a later EnableService.
    if (!other.CompareTag(PlayerTag) || !IsEnabled) return;
    _lose.Invoke();
}

std::string CollisionProps::WhatWasTouched() const {
    return _description.empty() ? gameObject().name() : _description;
}

}  // namespace cardrive
