/*
 * Collects what the keyboard, mouse, fingers and game pads hold and passes it to the world's
 * PlayerInput. HandleEvent records keys, pointers and the open pads, while Report reads the pads'
 * sticks and buttons straight from SDL. Draw decides whether the on-screen controls show and lays
 * them out; Report and Covers then use the _shown, _drawable and _screen it left, so on-screen
 * presses count only after a Draw. Pointers are stored as fractions of the window and scaled to
 * drawable pixels on reading, because the two sizes differ on high-density screens.
 */
#include "platform/window/DriveControls.h"

#include <SDL.h>
#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/PlayerInput.h"

namespace cardrive::platform {

namespace {

constexpr float kStickDeadZone = 0.15f;
constexpr float kTriggerDeadZone = 0.05f;

float Axis(SDL_GameController* pad, SDL_GameControllerAxis axis) {
    // SDL axes run from -32768 to 32767, so full left would come out just past -1 without the
    // clamp.
    return std::max(-1.0f, static_cast<float>(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f);
}

// A worn stick rests a little off centre: small values are rest, the rest is rescaled.
float DeadZone(float v, float zone) {
    if (std::abs(v) < zone) return 0.0f;
    // Output starts from 0 at the edge of the zone instead of jumping: with a zone of 0.15, 0.575
    // gives 0.425 / 0.85 = 0.5, and full travel still gives 1.
    return std::copysign((std::abs(v) - zone) / (1.0f - zone), v);
}

bool Button(SDL_GameController* pad, SDL_GameControllerButton b) {
    return SDL_GameControllerGetButton(pad, b) != 0;
}

}  // namespace

DriveControls::DriveControls() {
    // Pads plugged in before the start are announced by SDL as added devices too, so HandleEvent
    // opens them and no scan is needed here.
    _controllersStarted = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!_controllersStarted)
        Log::Warning(std::string("game pads are not available: ") + SDL_GetError());
    _pads.reserve(4);
    _skipHeld.reserve(4);
}

DriveControls::~DriveControls() {
    // Pads are closed while the subsystem that owns them is still running.
    for (SDL_GameController* pad : _pads) SDL_GameControllerClose(pad);
    if (_controllersStarted) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

// Pads need no reset, as Report reads their state afresh. The mouse position may stay, since
// Pressed reads it only while the button is held.
void DriveControls::ReleaseAll() {
    _keys.fill(false);
    _mouseHeld = false;
    for (Finger& f : _fingers) f.id = -1;
}

void DriveControls::HandleEvent(const SDL_Event& e, glm::vec2 windowSize) {
    // Half a point is added to aim at the pixel's centre: x = 399 in a window 800 wide gives
    // 0.499. A window without size gives 0 instead of a division by zero.
    auto fraction = [windowSize](int x, int y) {
        return glm::vec2(
            windowSize.x > 0.0f ? (static_cast<float>(x) + 0.5f) / windowSize.x : 0.0f,
            windowSize.y > 0.0f ? (static_cast<float>(y) + 0.5f) / windowSize.y : 0.0f);
    };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Key repeats arrive as further key-down events and just set the same flag again.
            const bool down = e.type == SDL_KEYDOWN;
            switch (e.key.keysym.sym) {
                case SDLK_UP:
                case SDLK_w:
                    _keys[kUp] = down;
                    break;
                case SDLK_DOWN:
                case SDLK_s:
                    _keys[kDown] = down;
                    break;
                case SDLK_LEFT:
                case SDLK_a:
                    _keys[kLeft] = down;
                    break;
                case SDLK_RIGHT:
                case SDLK_d:
                    _keys[kRight] = down;
                    break;
                case SDLK_SPACE:
                    _keys[kHandbrake] = down;
                    break;
                case SDLK_c:
                    _keys[kLook] = down;
                    break;
                default:
                    break;
            }
            break;
        }
        case SDL_WINDOWEVENT:
            // Keys let go while another window has focus never arrive here: nothing stays held.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
            break;
        // Fingers come as their own events; SDL's mouse copies of them are left out.
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            _mouseHeld = e.type == SDL_MOUSEBUTTONDOWN;
            _mouseAt = fraction(e.button.x, e.button.y);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            // Followed with the button up as well; Pressed ignores the position until the button
            // goes down.
            _mouseAt = fraction(e.motion.x, e.motion.y);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            const auto id = static_cast<std::int64_t>(e.tfinger.fingerId);
            // A known finger keeps its slot and a new one takes the first free slot. When all ten
            // are taken, a further finger is ignored. A finger still moving after ReleaseAll is
            // picked up again as new.
            auto it = std::find_if(_fingers.begin(), _fingers.end(),
                                   [id](const Finger& f) { return f.id == id; });
            if (it == _fingers.end())
                it = std::find_if(_fingers.begin(), _fingers.end(),
                                  [](const Finger& f) { return f.id < 0; });
            // SDL already gives finger positions as fractions from 0 to 1, so the window size is
            // not needed.
            if (it != _fingers.end()) *it = {id, {e.tfinger.x, e.tfinger.y}};
            break;
        }
        case SDL_FINGERUP:
            for (Finger& f : _fingers) {
                if (f.id == static_cast<std::int64_t>(e.tfinger.fingerId)) f.id = -1;
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            if (!_controllersStarted) break;
            // For an added device, which is a device index; in the removal and button events it is
            // the instance id. The two must not be mixed up.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
                _pads.push_back(pad);
                const char* name = SDL_GameControllerName(pad);
                Log::Info(std::string("game pad connected: ") + (name ? name : "unnamed"));
            } else {
                Log::Warning(std::string("a game pad was plugged in but cannot be used: ") +
                             SDL_GetError());
            }
            break;
        case SDL_CONTROLLERBUTTONUP:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_A) ForgetSkip(e.cbutton.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Done even for a pad that was never opened, so no id of a gone pad stays in the list.
            ForgetSkip(e.cdevice.which);
            for (auto it = _pads.begin(); it != _pads.end(); ++it) {
                // The event names the instance id, so it is compared with the id of each open
                // pad's joystick.
                if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(*it)) == e.cdevice.which) {
                    const char* name = SDL_GameControllerName(*it);
                    Log::Info(std::string("game pad disconnected: ") + (name ? name : "unnamed"));
                    SDL_GameControllerClose(*it);
                    _pads.erase(it);
                    // The erase has made the iterator invalid, so the loop must end here.
                    break;
                }
            }
            break;
        default:
            break;
    }
}

// Keeps one entry per pad. The matching button-up must still reach HandleEvent, or this pad's A
// stays without effect on the handbrake.
void DriveControls::TakenBySkip(const SDL_Event& e) {
    if (e.type != SDL_CONTROLLERBUTTONDOWN || e.cbutton.button != SDL_CONTROLLER_BUTTON_A) return;
    if (std::find(_skipHeld.begin(), _skipHeld.end(), e.cbutton.which) == _skipHeld.end())
        _skipHeld.push_back(e.cbutton.which);
}

void DriveControls::ForgetSkip(std::int32_t pad) {
    _skipHeld.erase(std::remove(_skipHeld.begin(), _skipHeld.end(), pad), _skipHeld.end());
}

// Fills out from the front and returns the number of points. The array has room for the mouse and
// every finger slot, so it cannot overflow.
int DriveControls::Pressed(std::array<glm::vec2, kMaxFingers + 1>& out) const {
    int n = 0;
    if (_mouseHeld) out[n++] = _mouseAt * _drawable;
    for (const Finger& f : _fingers) {
        if (f.id >= 0) out[n++] = f.at * _drawable;
    }
    return n;
}

// Keyboard and pads report even at rest, with zeros, and each pad reports on its own. The
// on-screen controls report only while something is pressed.
void DriveControls::Report(World& world) {
    PlayerInput* input = PlayerInput::Of(world);
    if (!input) return;
    VehicleInputs k;
    k.throttle = _keys[kUp] ? 1.0f : 0.0f;
    k.brake = _keys[kDown] ? 1.0f : 0.0f;
    // Left and right held together cancel out to 0.
    k.steer = (_keys[kRight] ? 1.0f : 0.0f) - (_keys[kLeft] ? 1.0f : 0.0f);
    k.handbrake = _keys[kHandbrake] ? 1.0f : 0.0f;
    input->Report(k, _keys[kLook] ? 1.0f : 0.0f);

    for (SDL_GameController* pad : _pads) {
        VehicleInputs p;
        p.throttle = DeadZone(Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT), kTriggerDeadZone);
        p.brake = DeadZone(Axis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT), kTriggerDeadZone);
        p.steer = DeadZone(Axis(pad, SDL_CONTROLLER_AXIS_LEFTX), kStickDeadZone);
        // The d-pad steers too, for pads whose stick has worn out.
        if (Button(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) p.steer = -1.0f;
        // The d-pad replaces the stick's value, and right wins if both directions read as pressed.
        if (Button(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) p.steer = 1.0f;
        const bool skipHeld =
            std::find(_skipHeld.begin(), _skipHeld.end(),
                      SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad))) !=
            _skipHeld.end();
        // The shoulder button keeps working while A is ignored after a skip.
        p.handbrake = (Button(pad, SDL_CONTROLLER_BUTTON_A) && !skipHeld) ||
                              Button(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER)
                          ? 1.0f
                          : 0.0f;
        // Y asks for the full look at once and hides the right stick while it is held.
        const float look = Button(pad, SDL_CONTROLLER_BUTTON_Y)
                               ? 1.0f
                               : DeadZone(Axis(pad, SDL_CONTROLLER_AXIS_RIGHTX), kStickDeadZone);
        input->Report(p, look);
    }

    if (_shown) {
        std::array<glm::vec2, kMaxFingers + 1> pressed;
        const int n = Pressed(pressed);
        if (n > 0) input->Report(_screen.Read(std::span<const glm::vec2>(pressed.data(), n)));
    }
}

bool DriveControls::Covers(glm::vec2 drawablePoint) const {
    return _shown && _screen.Covers(drawablePoint);
}

void DriveControls::Draw(World& world, ImDrawList& list, ImFont* font, float width, float height) {
    PlayerInput* input = PlayerInput::Of(world);
    // Paused, under a result panel or the loading overlay, the pedals go at once: that screen
    // owns the pointer.
    _shown = input && input->CanPlayerDrive(world);
    // Size and layout are refreshed even while the controls are hidden, so they fit the drawable
    // as soon as the controls return.
    _drawable = {width, height};
    _screen.Layout(width, height);
    if (!_shown) return;
    std::array<glm::vec2, kMaxFingers + 1> pressed;
    // Pressed fills the array as the span is made, and the span covers just the filled part.
    const std::span<const glm::vec2> held(pressed.data(), Pressed(pressed));
    for (int i = 0; i < OnScreenControls::kPadCount; ++i) {
        const auto pad = static_cast<OnScreenControls::Pad>(i);
        const OnScreenControls::Rect& r = _screen.pad(pad);
        const bool down = _screen.Held(pad, held);
        const ImVec2 a(r.min.x, r.min.y), b(r.max.x, r.max.y);
        const float round = (r.max.x - r.min.x) * 0.18f;
        list.AddRectFilled(a, b, down ? IM_COL32(255, 255, 255, 120) : IM_COL32(20, 24, 30, 110),
                           round);
        list.AddRect(a, b, IM_COL32(255, 255, 255, down ? 230 : 150), round, 0, 3.0f);
        const float w = r.max.x - r.min.x;
        const ImVec2 c((r.min.x + r.max.x) * 0.5f, (r.min.y + r.max.y) * 0.5f);
        const ImU32 ink = IM_COL32(255, 255, 255, 220);
        if (pad == OnScreenControls::SteerLeft || pad == OnScreenControls::SteerRight) {
            // The sign points the arrow: its tip lies k to the left or right of the centre and its
            // base k to the other side. On a pad 100 wide, k is 22 and the base is 52.8 high.
            const float s = pad == OnScreenControls::SteerLeft ? -1.0f : 1.0f;
            const float k = w * 0.22f;
            list.AddTriangleFilled(ImVec2(c.x + s * k, c.y), ImVec2(c.x - s * k, c.y - k * 1.2f),
                                   ImVec2(c.x - s * k, c.y + k * 1.2f), ink);
        } else {
            const char* label = OnScreenControls::Label(pad);
            const float size = w * 0.24f;
            ImFont* f = font ? font : ImGui::GetFont();
            const ImVec2 extent = f->CalcTextSizeA(size, FLT_MAX, 0.0f, label);
            // AddText places text by its top left corner, so half the measured size is taken off
            // to centre the label.
            list.AddText(f, size, ImVec2(c.x - extent.x * 0.5f, c.y - extent.y * 0.5f), ink, label);
        }
    }
}

}  // namespace cardrive::platform
