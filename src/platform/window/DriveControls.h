#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/input/OnScreenControls.h"

union SDL_Event;
struct _SDL_GameController;
struct ImDrawList;
struct ImFont;

namespace cardrive::platform {

class World;

// The player's car controls from the window's devices: the keyboard (arrows or WASD, space for
// the handbrake, C to look back), game pads through SDL's controller mapping (right trigger
// gas, left trigger brake, left stick steering, A or the right shoulder for the handbrake,
// right stick or Y to look round; pads plugged in while playing work) and on-screen pedals and
// steering for mouse and touch (several fingers at once), shown while a car drives by them.
class DriveControls {
  public:
    DriveControls();
    ~DriveControls();
    DriveControls(const DriveControls&) = delete;
    DriveControls& operator=(const DriveControls&) = delete;

    // Points arrive in window points; windowSize turns them into fractions of the window.
    void HandleEvent(const SDL_Event& event, glm::vec2 windowSize);
    // Tells the world's PlayerInput what the devices hold now (the Input phase).
    void Report(World& world);
    // Whether a press at this drawable pixel (y down) lands on the on-screen controls shown now.
    bool Covers(glm::vec2 drawablePoint) const;
    // A press the window took to skip an intro goes no further: a pad's A held from that press
    // does not pull the handbrake until it is let go (keys and taps never arrive here).
    void TakenBySkip(const SDL_Event& event);
    // Draws the on-screen controls when a car drives by them; sizes follow the drawable.
    void Draw(World& world, ImDrawList& list, ImFont* font, float width, float height);

  private:
    enum Key : std::uint8_t { kUp, kDown, kLeft, kRight, kHandbrake, kLook, kKeyCount };
    static constexpr int kMaxFingers = 10;
    struct Finger {
        std::int64_t id = -1;
        glm::vec2 at{0.0f};  // fraction of the window
    };

    void ReleaseAll();
    void ForgetSkip(std::int32_t pad);
    int Pressed(std::array<glm::vec2, kMaxFingers + 1>& out) const;

    std::vector<_SDL_GameController*> _pads;
    std::vector<std::int32_t> _skipHeld;  // pads (by instance id) whose A skipped an intro
    bool _controllersStarted = false;
    std::array<bool, kKeyCount> _keys{};
    bool _mouseHeld = false;
    glm::vec2 _mouseAt{0.0f};
    std::array<Finger, kMaxFingers> _fingers{};
    OnScreenControls _screen;
    glm::vec2 _drawable{0.0f};
    bool _shown = false;
};

}  // namespace cardrive::platform
