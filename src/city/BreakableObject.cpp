/*
 * Holds a prop still by freezing its rigid body, and releases it when something tagged as the
 * player collides with it. The collision handler frees the main body and starts a routine that
 * frees the parts, waits, and then destroys everything. A second small component resets its
 * object's rotation on each update.
 */
#include "city/BreakableObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Collision.h"

namespace cardrive {

using platform::Rigidbody;

namespace {
const char* const kPlayerTag = "Player";
}

void BreakableObject::Reflect(platform::TypeBuilder<BreakableObject>& type) {
    type.Field("_rigid", &BreakableObject::_rigid).Field("parts", &BreakableObject::parts);
}

void BreakableObject::Awake() {
    // Only the main body is frozen here; the parts have to be frozen in their own scene data to
    // hold still before the hit.
    if (Rigidbody* body = _rigid.Get()) body->SetConstraints(platform::FreezeAll);
}

void BreakableObject::OnCollisionEnter(const platform::Collision& collision) {
    if (!collision.gameObject || collision.gameObject->tag() != kPlayerTag) return;
    if (Rigidbody* body = _rigid.Get()) body->SetConstraints(platform::FreezeNone);
    StartRoutine(DestroyWithPause());
}

platform::Routine BreakableObject::DestroyWithPause() {
    for (auto& part : parts) {
        if (Rigidbody* body = part.Get()) body->SetConstraints(platform::FreezeNone);
    }
    co_await platform::WaitSeconds{kRemoveAfterSeconds};
    // The loop below still reads parts after this call, so it relies on Destroy not freeing this
    // component at once. The parts are destroyed separately because they need not be children of
    // this object.
    world().Destroy(&gameObject());
    for (auto& part : parts) {
        if (Rigidbody* body = part.Get()) world().Destroy(&body->gameObject());
    }
}

void FreezeGlobalRotation::Update() {
    // glm takes w first, so this is the identity rotation: heading is reset along with tilt.
    transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace cardrive
