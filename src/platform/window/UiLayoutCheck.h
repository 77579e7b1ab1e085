#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace cardrive::platform {

class World;

// What a player would call a broken screen, found in the laid-out UI of a world: two widgets
// shown that overlap (pressable or greyed out until they can be used) (a full-screen widget that
// only takes stray presses and widgets hidden under a modal panel are left out), and texts that do
// not fit their boxes at the size the drawer gives them. And plates, the images that frame parts (a
// hud plate with its coin and amount, a shop's panel, a dialog's card drawn first behind its title
// and buttons; not a backdrop of the whole screen): a part that sticks out of its plate, plates of
// two canvases over each other, a widget of another group over a plate, and, while the player
// can drive, a plate or a widget under the on-screen pedals and steering pads. One line per
// problem, naming the objects.
std::vector<std::string> FindLayoutProblems(World& world, ImFont& font);

}  // namespace cardrive::platform
