#pragma once
// A game pad that exists for SDL: plugged in with SDL's virtual joysticks as a standard
// controller, so the game finds it, maps it and reads it exactly as it would a real pad.
// Needs SDL's joystick side running (the window starts it) to be plugged in.
#include <SDL.h>

#include <string>

namespace cardrive::platform::testing {

class VirtualPad {
  public:
    static constexpr Sint16 kFull = SDL_JOYSTICK_AXIS_MAX;
    static constexpr Sint16 kFullLeft = SDL_JOYSTICK_AXIS_MIN;
    // A trigger at rest sits at one end of the joystick's range, not in its middle.
    static constexpr Sint16 kTriggerReleased = SDL_JOYSTICK_AXIS_MIN;

    explicit VirtualPad(const char* name = "Test pad") {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&desc);
        if (index < 0) {
            error = std::string("no virtual pad: ") + SDL_GetError();
            return;
        }
        _id = SDL_JoystickGetDeviceInstanceID(index);
        // The pad's own handle sets its values; the game opens the same device for itself.
        _joystick = SDL_JoystickOpen(index);
        if (!_joystick) error = std::string("the virtual pad does not open: ") + SDL_GetError();
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool ok() const { return _joystick != nullptr; }
    SDL_JoystickID id() const { return _id; }

    // Values show in SDL's next look at its devices (the window's next event pump).
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        if (_joystick) SDL_JoystickSetVirtualAxis(_joystick, axis, value);
    }
    void Button(SDL_GameControllerButton button, bool down) {
        if (_joystick) SDL_JoystickSetVirtualButton(_joystick, button, down ? 1 : 0);
    }
    // Every stick centred, trigger released and button up.
    void Rest() {
        for (int a = 0; a < SDL_CONTROLLER_AXIS_MAX; ++a) {
            const auto axis = static_cast<SDL_GameControllerAxis>(a);
            const bool trigger =
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
            Axis(axis, trigger ? kTriggerReleased : 0);
        }
        for (int b = 0; b < SDL_CONTROLLER_BUTTON_MAX; ++b)
            Button(static_cast<SDL_GameControllerButton>(b), false);
    }

    // Pulled out as it is, whatever is held; SDL tells the game in its next event pump.
    void Unplug() {
        if (!_joystick) return;
        // Device indices shift as pads come and go: find this one's index now.
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_JoystickGetDeviceInstanceID(i) == _id) {
                SDL_JoystickDetachVirtual(i);
                break;
            }
        }
        SDL_JoystickClose(_joystick);
        _joystick = nullptr;
    }

    std::string error;

  private:
    SDL_JoystickID _id = -1;
    SDL_Joystick* _joystick = nullptr;
};

// The test windows are hidden and never have the keyboard focus, and without it SDL lets no
// pad press through (only releases). A player's window has the focus; these tests stand in
// for that by letting pads through in the background while they run.
class PadsWithoutFocus {
  public:
    PadsWithoutFocus() { SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1"); }
    ~PadsWithoutFocus() { SDL_ResetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS); }
    PadsWithoutFocus(const PadsWithoutFocus&) = delete;
    PadsWithoutFocus& operator=(const PadsWithoutFocus&) = delete;
};

}  // namespace cardrive::platform::testing
