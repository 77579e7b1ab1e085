#pragma once

#include <string>
#include <string_view>

namespace cardrive::platform {

// Why an address must not go to the desktop's handler, or empty when it may. An address that
// starts with '-' would be read as an option by the handler; control characters have no place
// in an address.
std::string AddressProblem(std::string_view address);

// Hands the address to the desktop's handler (xdg-open) as the single argument of a spawned
// process, never through a shell. Does not wait for the handler. False (with a log line) when
// the address is refused or the handler could not be started.
bool OpenWithDesktopHandler(std::string_view address);

}  // namespace cardrive::platform
