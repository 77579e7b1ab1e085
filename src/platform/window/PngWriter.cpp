/*
 * Writes 8-bit RGBA pixels to a PNG file, creating the target's folder if needed. Rows stored
 * bottom to top are first copied in reverse order, since PNG starts with the top row. On failure
 * WritePng returns false and fills error; on success error is left as it was.
 */
#include "platform/window/PngWriter.h"

#include <stb_image_write.h>

#include <cstring>
#include <filesystem>

namespace cardrive::platform {

bool WritePng(const std::string& path, int width, int height, const std::vector<std::uint8_t>& rgba,
              bool bottomUp, std::string& error) {
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    if (width <= 0 || height <= 0 || rgba.size() < stride * static_cast<std::size_t>(height)) {
        error = "screenshot '" + path + "': no picture to write";
        return false;
    }
    std::error_code ec;
    const auto parent = std::filesystem::path(path).parent_path();
    // With ec passed, a failure does not throw.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    const std::uint8_t* data = rgba.data();
    std::vector<std::uint8_t> flipped;
    if (bottomUp) {
        flipped.resize(stride * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y) {
            // With a height of 3, row 0 takes source row 2 and row 1 stays in place.
            std::memcpy(flipped.data() + stride * static_cast<std::size_t>(y),
                        rgba.data() + stride * static_cast<std::size_t>(height - 1 - y), stride);
        }
        data = flipped.data();
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, data, static_cast<int>(stride))) {
        error = "screenshot '" + path + "' could not be written (is the folder writable?)";
        return false;
    }
    return true;
}

}  // namespace cardrive::platform
