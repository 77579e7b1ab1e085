#pragma once

#include <cstdint>

namespace cardrive::platform {

// Game time. The time scale is global and survives scene changes; fixed steps follow scaled
// time, so a time scale of 0 runs none.
struct Time {
    float timeScale = 1.0f;
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;

    // Of the current frame.
    float deltaTime = 0.0f;  // scaled; the fixed step length inside a fixed step
    float unscaledDeltaTime = 0.0f;
    double time = 0.0;          // scaled seconds since start
    double unscaledTime = 0.0;  // unscaled seconds since start
    double fixedTime = 0.0;
    std::uint64_t frameCount = 0;
    bool inFixedStep = false;
    // How far scaled time is into the next fixed step (0..1): the blend between the last two
    // steps' poses that moving bodies are drawn at.
    float fixedStepBlend = 0.0f;
};

}  // namespace cardrive::platform
