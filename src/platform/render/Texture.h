#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardrive::platform {

// An image in memory, four bytes a pixel (RGBA, rows top to bottom), colour in sRGB. Models
// bring these along for their materials; the window back end uploads each once.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

}  // namespace cardrive::platform
