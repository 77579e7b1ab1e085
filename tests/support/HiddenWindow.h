#pragma once
// The window every windowed test opens: hidden, silent and unsynced, so frames run as fast as
// the test asks and no sound device is needed, with the shipped assets' fonts.
#include "platform/window/WindowHost.h"

namespace cardrive::testing {

inline platform::WindowOptions HiddenWindowOptions(int width, int height) {
    platform::WindowOptions options;
    options.width = width;
    options.height = height;
    options.hidden = true;
    options.audio = false;
    options.vsync = false;
    options.assetsDir = CARDRIVE_ASSETS_DIR;
    return options;
}

}  // namespace cardrive::testing
