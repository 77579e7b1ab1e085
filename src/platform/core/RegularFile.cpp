/*
 * Loads a file through a single descriptor: type and size come from fstat on the opened file, not
 * from a second look at the path, so they describe the same file that is read. The first failure
 * clears ok, which skips the remaining steps but still reaches the close.
 */
#include "platform/core/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace cardrive::platform {

bool ReadRegularFile(const std::string& path, std::size_t maxBytes, std::string& out,
                     std::string& error) {
    // Non-blocking, so that opening a FIFO returns at once instead of waiting for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0;
    if (!ok) {
        error = std::strerror(errno);
    } else if (!S_ISREG(info.st_mode)) {
        error = S_ISDIR(info.st_mode) ? "it is a directory" : "it is not a regular file";
        ok = false;
    } else if (static_cast<std::size_t>(info.st_size) > maxBytes) {
        // A file of exactly maxBytes passes, here and in the read loop.
        error = "it is larger than " + std::to_string(maxBytes) + " bytes";
        ok = false;
    }
    std::string text;
    if (ok) text.reserve(static_cast<std::size_t>(info.st_size));
    char buffer[65536];
    while (ok) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got == 0) break;
        if (got < 0) {
            // A signal interrupted the read before it delivered bytes, so it is simply repeated.
            if (errno == EINTR) continue;
            error = std::strerror(errno);
            ok = false;
        } else if (text.size() + static_cast<std::size_t>(got) > maxBytes) {
            error = "it is larger than " + std::to_string(maxBytes) + " bytes";  // it grew
            ok = false;
        } else {
            text.append(buffer, static_cast<std::size_t>(got));
        }
    }
    ::close(fd);
    // A failed read leaves the caller's out as it was.
    if (ok) out = std::move(text);
    return ok;
}

}  // namespace cardrive::platform
