#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace cardrive::platform {

class World;

// What a player would call a broken screen, found in the laid-out UI of a world: two widgets
// the player can operate that overlap (a full-screen widget that only takes stray presses and
// widgets hidden under a modal panel are left out), and texts that do not fit their boxes at
// the size the drawer gives them. One line per problem, naming the objects.
std::vector<std::string> FindLayoutProblems(World& world, ImFont& font);

}  // namespace cardrive::platform
