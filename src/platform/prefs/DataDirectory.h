#pragma once
#include <string>

namespace cardrive::platform {

// Where the player's data lives when no --data-dir is given:
// $XDG_DATA_HOME/cardrive when that is an absolute path, else $HOME/.local/share/cardrive.
std::string DefaultDataDirectory();

}  // namespace cardrive::platform
