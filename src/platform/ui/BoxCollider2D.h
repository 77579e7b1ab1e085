#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

// A rectangle on a UI object for 2D ray casts, centred at "offset" from the object's origin,
// "size" in the object's local units (the object's scale and rotation apply).
// Data fields: "size", "offset".
class BoxCollider2D : public Component {
  public:
    static void Reflect(TypeBuilder<BoxCollider2D>& type);

    const glm::vec2& size() const { return _size; }
    const glm::vec2& offset() const { return _offset; }
    void SetSize(const glm::vec2& size) { _size = size; }
    void SetOffset(const glm::vec2& offset) { _offset = offset; }

  private:
    // Joins (and leaves) the UI system's list that ray casts read.
    void JoinFrameLists() override;
    void LeaveFrameLists() override;
    RegistrySlot _castSlot;
    glm::vec2 _size{100.0f, 100.0f};
    glm::vec2 _offset{0.0f};
};

}  // namespace cardrive::platform
