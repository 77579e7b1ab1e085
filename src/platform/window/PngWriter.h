#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cardrive::platform {

// Writes RGBA pixels as a PNG. `bottomUp` rows come as OpenGL reads them (first row at the
// bottom) and are turned the right way up. On failure says why, naming the file.
bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomUp, std::string& error);

}  // namespace cardrive::platform
