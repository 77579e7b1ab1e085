/*
 * Screens an address and starts xdg-open on it without blocking. The spawn result decides the
 * return value and a detached thread collects the exit status, so true means the handler started,
 * not that a page opened.
 */
#include "platform/app/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <thread>

#include "platform/core/Log.h"

extern char** environ;

namespace cardrive::platform {

std::string AddressProblem(std::string_view address) {
    if (address.empty()) return "the address is empty";
    if (address.front() == '-') return "the address starts with '-'";
    // Read as unsigned so that a UTF-8 byte such as 0xC3 is not negative, which would make it
    // count as below 0x20.
    for (unsigned char c : address) {
        if (c < 0x20 || c == 0x7f) return "the address holds a control character";
    }
    return {};
}

bool OpenWithDesktopHandler(std::string_view address) {
    if (std::string problem = AddressProblem(address); !problem.empty()) {
        Log::Warning("not opening '" + std::string(address) + "': " + problem);
        return false;
    }
    std::string arg(address);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, program, nullptr, nullptr, argv, environ);
    if (rc != 0) {
        // posix_spawnp returns the error number itself, so rc is formatted rather than errno.
        Log::Warning(std::string("could not start xdg-open: ") + std::strerror(rc));
        return false;
    }
    // Reap the handler in the background so it leaves no zombie behind.
    std::thread([pid] {
        int status = 0;
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

}  // namespace cardrive::platform
