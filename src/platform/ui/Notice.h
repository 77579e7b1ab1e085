#pragma once

#include <string>

#include "platform/core/Component.h"

namespace cardrive::platform {

class GameObject;
class World;

// A one-line message to the player along the bottom of the screen, above every scene and
// kept across scene changes, that goes away by itself (real time: it also leaves a paused game).
GameObject* ShowNotice(World& world, const std::string& text, double seconds = 8.0);

// Removes its object once the given unscaled time has passed.
class RemoveAfter : public Component {
  public:
    double seconds = 0.0;
    void Start() override;
    void Update() override;

  private:
    double _until = 0.0;
};

}  // namespace cardrive::platform
