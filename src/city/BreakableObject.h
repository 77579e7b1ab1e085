#pragma once

#include <vector>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"

namespace cardrive {

// A street prop that stands still until the player's car hits it, then falls apart with its
// loose parts and is gone three seconds (game time) later.
class BreakableObject : public platform::Component {
  public:
    static constexpr float kRemoveAfterSeconds = 3.0f;
    static void Reflect(platform::TypeBuilder<BreakableObject>& type);

    void Awake() override;
    void OnCollisionEnter(const platform::Collision& collision) override;

    platform::Routine DestroyWithPause();

    platform::Ref<platform::Rigidbody> _rigid;
    std::vector<platform::Ref<platform::Rigidbody>> parts;
};

// Keeps an object level whatever its parent does (a sign on a prop that tumbles).
class FreezeGlobalRotation : public platform::Component {
  public:
    void Update() override;
};

}  // namespace cardrive
