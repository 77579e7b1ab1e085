#pragma once

#include <glm/glm.hpp>

namespace cardrive::platform {

// The size of the drawable surface in pixels. Screen points have their origin at the lower
// left corner with y going up; the window back end converts mouse and touch points to this.
struct ScreenSize {
    int width = 1280;
    int height = 720;
    glm::vec2 Center() const {
        return {static_cast<float>(width / 2), static_cast<float>(height / 2)};
    }
};

}  // namespace cardrive::platform
