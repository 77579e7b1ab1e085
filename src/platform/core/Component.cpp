/*
 * Turns changes of a component's state into its callbacks and guards the starting of its routines.
 * SetEnabled and the owning object's activation both end in NotifyEnable or NotifyDisable, which
 * keep the frame lists and _enabledCalled in step with OnEnable and OnDisable.
 */
#include "platform/core/Component.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"

namespace cardrive::platform {

Component::~Component() = default;

Transform& Component::transform() const {
    return _gameObject->transform();
}

World& Component::world() const {
    return _gameObject->world();
}

bool Component::IsActiveAndEnabled() const {
    return _enabled && !_destroyed && _gameObject && _gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    // During building only the flag is stored; no callback runs from here.
    if (_destroyed || !_gameObject || _gameObject->_building) return;
    if (!_gameObject->ActiveInHierarchy()) return;
    if (enabled) {
        // The world takes over from here, as it does when the whole object becomes active.
        world().OnComponentActivated(this);
    } else if (_enabledCalled) {
        World::CallbackScope scope(world());
        NotifyDisable();
    }
}

void Component::NotifyEnable() {
    // Set before OnEnable runs, so an OnEnable that disables its own component still gets the
    // matching OnDisable.
    _enabledCalled = true;
    JoinFrameLists();
    OnEnable();
}

void Component::NotifyDisable() {
    // Out of the lists first: an OnDisable that enables the component again joins them again.
    _enabledCalled = false;
    LeaveFrameLists();
    OnDisable();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    const std::string owner = _gameObject ? "'" + _gameObject->name() + "'" : "a lone component";
    if (_destroying || _destroyed) {
        Log::Warning("a routine of " + owner +
                     " was not started: the component is being destroyed");
        return {};
    }
    if (!_gameObject || !_gameObject->ActiveInHierarchy()) {
        Log::Warning("a routine of " + owner + " was not started: its object is inactive");
        return {};
    }
    // The first step runs now, and may destroy what it likes.
    World::CallbackScope scope(world());
    return RoutineHandle(world().routines().Start(this, std::move(routine)));
}

void Component::FixedUpdate() {
    // Reached only when a class does not override the phase; the three phases use bits 1, 2 and 4.
    _noUpdates |= 1u << 0;
}
void Component::Update() {
    _noUpdates |= 1u << 1;
}
void Component::LateUpdate() {
    _noUpdates |= 1u << 2;
}

void Component::StopRoutine(RoutineHandle& handle) {
    handle.Stop();
}

void Component::StopAllRoutines() {
    if (_gameObject) world().routines().StopAllOf(this);
}

}  // namespace cardrive::platform
