#pragma once

#include <string>
#include <vector>

struct ImFont;

namespace cardrive::platform {

class World;

// What a player would call a broken screen, found in the laid-out UI of a world, one line per
// problem naming the objects:
// - two widgets shown, pressable or greyed out, that overlap (a full-screen widget that only
//   takes stray presses and widgets hidden under a modal panel are left out);
// - texts that do not fit their boxes at the size the drawer gives them;
// - plates, the images that frame parts (a hud plate with its coin and amount, a shop's panel,
//   a dialog's card drawn first behind its title and buttons; not a backdrop of the whole
//   screen): a part sticking out of its plate, plates of two canvases over each other, a widget
//   of another group over a plate, a plate over the letters of a text not its own (a widget's
//   own cover over its label aside) and, while the player can drive, a plate or a widget under
//   the on-screen pedals and steering pads.
std::vector<std::string> FindLayoutProblems(World& world, ImFont& font);

}  // namespace cardrive::platform
