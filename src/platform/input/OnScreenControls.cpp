#include "platform/input/OnScreenControls.h"

#include <algorithm>

namespace cardrive::platform {

void OnScreenControls::Layout(float width, float height) {
    // Big enough for a thumb on a phone, not a wall on a monitor.
    const float size = std::clamp(height * 0.16f, 56.0f, 180.0f);
    const float gap = size * 0.18f;
    const float margin = size * 0.3f;
    const float bottom = height - margin;
    auto box = [&](float left, float w, float h) {
        return Rect{{left, bottom - h}, {left + w, bottom}};
    };
    _pads[SteerLeft] = box(margin, size, size);
    _pads[SteerRight] = box(margin + size + gap, size, size);
    // The gas pedal is the tallest, at the very edge; the handbrake the smallest, inside.
    const float pedal = size * 0.8f;
    const float gasLeft = width - margin - pedal;
    const float brakeLeft = gasLeft - gap - pedal;
    _pads[Gas] = box(gasLeft, pedal, size * 1.3f);
    _pads[Brake] = box(brakeLeft, pedal, size);
    _pads[Handbrake] = box(brakeLeft - gap - pedal, pedal, size * 0.7f);
}

const char* OnScreenControls::Label(Pad p) {
    switch (p) {
        case SteerLeft:
            return "<";
        case SteerRight:
            return ">";
        case Handbrake:
            return "HAND";
        case Brake:
            return "BRAKE";
        case Gas:
            return "GAS";
        case kPadCount:
            break;
    }
    return "";
}

bool OnScreenControls::Covers(glm::vec2 point) const {
    return std::any_of(_pads.begin(), _pads.end(),
                       [point](const Rect& r) { return r.Contains(point); });
}

bool OnScreenControls::Held(Pad p, std::span<const glm::vec2> pressed) const {
    return std::any_of(pressed.begin(), pressed.end(),
                       [&](glm::vec2 at) { return _pads[p].Contains(at); });
}

VehicleInputs OnScreenControls::Read(std::span<const glm::vec2> pressed) const {
    VehicleInputs in;
    in.throttle = Held(Gas, pressed) ? 1.0f : 0.0f;
    in.brake = Held(Brake, pressed) ? 1.0f : 0.0f;
    in.handbrake = Held(Handbrake, pressed) ? 1.0f : 0.0f;
    // Both steering pads held cancel out, as two keys do.
    in.steer = (Held(SteerRight, pressed) ? 1.0f : 0.0f) - (Held(SteerLeft, pressed) ? 1.0f : 0.0f);
    return in;
}

}  // namespace cardrive::platform
