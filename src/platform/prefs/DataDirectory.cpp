#include "platform/prefs/DataDirectory.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

namespace cardrive::platform {
namespace {

std::string HomeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') return home;
    // Services and some containers run without HOME; the password database still knows it.
    if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return ".";
}

}  // namespace

std::string DefaultDataDirectory() {
    // The base directory rules ask to ignore a relative XDG_DATA_HOME.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/')
        return (std::filesystem::path(xdg) / "cardrive").string();
    return (std::filesystem::path(HomeDirectory()) / ".local" / "share" / "cardrive").string();
}

}  // namespace cardrive::platform
