#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace cardrive::platform {

class World;
class FrameProfiler;
class FrameSystem;

struct WindowOptions {
    std::string title = "cardrive";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // A hidden window (screenshots, tests): nothing appears on the desktop. Without a display
    // SDL's offscreen driver is used either way.
    bool hidden = false;
    bool vsync = true;
    // Sprites ("sprite:<path>") and the font are looked for here.
    std::string assetsDir = "assets";
    // A TrueType font for the UI; empty looks in the assets folder, then the system's DejaVu.
    std::string fontPath;
    // Called when the window loses focus and when the player quits: the app flushes its
    // preferences there.
    std::function<void()> onFlush;
    // Escape and a pad's Start: the game's "back" (its pause panel). Without one, Escape quits,
    // as the close button does.
    std::function<void()> onBack;
    // Enter, Space, a left click or tap and a pad's A: the game's "skip what is on show" (an
    // intro). True when it took the press as a skip: the press then goes no further (no
    // handbrake, no click on what lies under it). Asked before anything else sees the event.
    std::function<bool()> onSkip;
    // The player let go of the controls without meaning to: the window lost focus (after
    // onFlush), or a game pad was pulled out. The game pauses a drive there, so no mission
    // clock runs while the player is away.
    std::function<void()> onControlsLost;
    // Opens the sound device too; a device that cannot be opened leaves the game silent.
    bool audio = true;
};

// What the last drawn frame held, for the overlay, logs and benchmarks.
struct DrawStats {
    int drawCalls = 0;
    int triangles = 0;
    int sceneWidth = 0;  // the 3D view's size after the quality level's resolution scale
    int sceneHeight = 0;
    int samples = 1;       // multisampling as the level asks
    int givenSamples = 1;  // as the driver gave it (it may round up)
    bool shadows = false;
};

// The game's window: an SDL2 window with an OpenGL 3.3 core context, the scene renderer, Dear
// ImGui drawing the UI models, pointer input routed through the UI's hit test and, optionally,
// the SDL sound device. One at a time per process.
//
// A windowed loop: PumpEvents(), world.RunFrame(dt) (the window takes part once attached:
// pointer input in the input phase, drawing in the render phase), Present().
class WindowHost {
  public:
    // Null with a message naming what failed when no window or GL 3.3 context can be had.
    static std::unique_ptr<WindowHost> Open(World& world, const WindowOptions& options,
                                            std::string& error);
    // Detaches from the world (its frames go on without drawing) and gives the sound device
    // back. Destroy the host before the world.
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // The window's part of a world's frames (input, drawing), composed with the engine after
    // every other system; it does nothing until a window attaches to it.
    static std::unique_ptr<FrameSystem> CreateFrameSystem();

    // Makes the window part of the world's frames, through the world's window system (see
    // CreateFrameSystem; a world composed without one is reported by name). Without it the window
    // draws only when asked (DrawNow, SaveScreenshot), as headless scripts taking screenshots do.
    void AttachToFrames();

    // Handles the window's pending events. False once the player asked to quit (close button,
    // Escape or the system's quit); the flush callback has run by then.
    bool PumpEvents();
    bool QuitRequested() const;
    // Shows the frame drawn during the last world frame.
    void Present();

    // Lays out and draws the world as it is now, outside the frame loop.
    void DrawNow();
    // Writes the last drawn frame as a PNG (draws one first when none was drawn yet).
    bool SaveScreenshot(const std::string& path, std::string& error);
    // The last drawn frame, rows from the top, 4 bytes (RGBA) a pixel, alpha always opaque.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height);

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void SetFrameTimeOverlay(bool shown);
    bool FrameTimeOverlayShown() const;

    // The drawable size in pixels.
    int width() const;
    int height() const;
    FrameProfiler& profiler();
    const DrawStats& stats() const;
    // Whether the sound device opened (false: the game runs silent).
    bool HasSound() const;
    // SDL's id of the window, for events aimed at it.
    std::uint32_t WindowId() const;
    // Renderer and driver, for logs and benchmarks.
    std::string RendererName() const;

    struct Impl;

  private:
    explicit WindowHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

}  // namespace cardrive::platform
