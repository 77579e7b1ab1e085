#pragma once

#include <array>
#include <glm/glm.hpp>
#include <span>

#include "platform/input/PlayerInput.h"

namespace cardrive::platform {

// The pedals and steering drawn over a driving scene for mouse and touch: steer left and right
// at the bottom left, handbrake, brake and gas at the bottom right, where thumbs rest on a
// tablet held in both hands. Points are in screen pixels from the top left.
class OnScreenControls {
  public:
    enum Pad { SteerLeft, SteerRight, Handbrake, Brake, Gas, kPadCount };
    struct Rect {
        glm::vec2 min{0.0f};
        glm::vec2 max{0.0f};
        bool Contains(glm::vec2 p) const {
            return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
        }
    };

    // Lays the pads out for a screen of this size.
    void Layout(float width, float height);
    const Rect& pad(Pad p) const { return _pads[p]; }
    static const char* Label(Pad p);

    // Whether any pad lies under the point (a press there belongs to the controls).
    bool Covers(glm::vec2 point) const;
    // What the pointers held down at these points ask of the car; every finger counts, so gas
    // and steering work together.
    VehicleInputs Read(std::span<const glm::vec2> pressed) const;
    // Whether one of the pointers holds the pad.
    bool Held(Pad p, std::span<const glm::vec2> pressed) const;

  private:
    std::array<Rect, kPadCount> _pads{};
};

}  // namespace cardrive::platform
