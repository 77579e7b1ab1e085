/*
 * Switches the loading panel on and off, and spins an object through a routine that OnEnable
 * starts and OnDisable stops by its handle.
 */
#include "shell/Loader.h"

#include "platform/core/Transform.h"
#include "platform/core/World.h"

namespace cardrive {

using namespace platform;

void Loader::Reflect(TypeBuilder<Loader>& type) {
    type.Field("_loadPanel", &Loader::_loadPanel)
        .Operation("StartLoading", &Loader::StartLoading)
        .Operation("DisableLoading", &Loader::DisableLoading);
}

void Loader::StartLoading() {
    if (GameObject* panel = _loadPanel.Get()) panel->SetActive(true);
}

void Loader::DisableLoading() {
    if (GameObject* panel = _loadPanel.Get()) panel->SetActive(false);
}

void LoaderAnimation::OnEnable() {
    _spin = StartRoutine(Spin());
}

void LoaderAnimation::OnDisable() {
    StopRoutine(_spin);
}

Routine LoaderAnimation::Spin() {
    co_await NextFrame{};
    for (;;) {
        // Scaling by the frame time makes the speed independent of the frame rate: a frame of 0.02
        // s turns the object by -1 degree.
        transform().RotateLocal(glm::vec3(0.0f, 0.0f, 1.0f),
                                DegreesPerSecond * world().time().deltaTime);
        if (!gameObject().ActiveInHierarchy()) co_return;
        co_await NextFrame{};
    }
}

}  // namespace cardrive
