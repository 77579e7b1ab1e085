#pragma once
// What a player's keyboard and desktop send a window, as SDL events pushed onto its queue: the
// next pump hands them to the game as if they had come from the devices.
#include <SDL.h>

namespace cardrive::testing {

inline void PushKey(Uint32 windowId, SDL_Keycode key, bool down = true, bool repeat = false) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.windowID = windowId;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    SDL_PushEvent(&e);
}

// A key pressed and let go again.
inline void PushKeyPress(Uint32 windowId, SDL_Keycode key) {
    PushKey(windowId, key, true);
    PushKey(windowId, key, false);
}

inline void PushWindowEvent(Uint32 windowId, Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = what;
    SDL_PushEvent(&e);
}

}  // namespace cardrive::testing
