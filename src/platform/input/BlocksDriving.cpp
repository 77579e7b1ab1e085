/*
 * Adds one cover to the world's PlayerInput on enable and takes it back on disable; without a
 * PlayerInput, _covering stays false and disable does nothing.
 */
#include "platform/input/BlocksDriving.h"

#include "platform/input/PlayerInput.h"

namespace cardrive::platform {

void BlocksDriving::OnEnable() {
    if (_covering) return;
    if (PlayerInput* input = PlayerInput::Of(world())) {
        input->CoverControls();
        _covering = true;
    }
}

void BlocksDriving::OnDisable() {
    if (!_covering) return;
    if (PlayerInput* input = PlayerInput::Of(world())) input->UncoverControls();
    _covering = false;
}

}  // namespace cardrive::platform
