#pragma once
#include <cstddef>
#include <string>

namespace cardrive::platform {

// Reads a whole file that must be a regular file of at most maxBytes. A directory, a FIFO or a
// device in its place (a FIFO would block the game, /dev/zero would never end) is refused, like a
// file that is too big; false with the reason in error.
bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                     std::string& error);

}  // namespace cardrive::platform
