#pragma once

#include <functional>
#include <memory>
#include <string>

namespace cardrive::platform {

class World;
class FrameProfiler;

struct WindowOptions {
    std::string title = "cardrive";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    // A hidden window (screenshots, tests): nothing appears on the desktop. Without a display
    // SDL's offscreen driver is used either way.
    bool hidden = false;
    bool vsync = true;
    // Sprites ("sprite:<path>") are read from here.
    std::string assetsDir = "assets";
    // Called when the window loses focus, on quit and on close: the app flushes preferences.
    std::function<void()> onFlush;
    // Opens the sound device too; a device that cannot be opened leaves the game silent.
    bool audio = true;
};

// The game's window: an SDL2 window with an OpenGL 3.3 core context, Dear ImGui for the UI
// models, and (optionally) the SDL audio device. Only the app creates one, and only when it
// runs windowed or was asked for a screenshot; headless runs never open SDL video.
//
// Per frame: PumpEvents(), world.RunFrame(dt) (the systems RegisterWindowSystems added draw
// and route input), then Present().
class WindowHost {
public:
    // Null with a message when no window or GL 3.3 context can be had.
    static std::unique_ptr<WindowHost> Open(World& world, const WindowOptions& options,
                                            std::string& error);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    // Handles the window's pending events. False once the player asked to quit (close button,
    // Escape or the system's quit); the flush callback has run by then.
    bool PumpEvents();
    // Shows the frame drawn during the last world frame.
    void Present();

    // Writes the last drawn frame as a PNG. Draws one first when no frame was drawn yet.
    bool SaveScreenshot(const std::string& path, std::string& error);
    // Draws the world now, outside the frame loop (for screenshots between frames).
    void DrawNow();

    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void ToggleFrameTimeOverlay();
    bool FrameTimeOverlayShown() const;

    // The drawable size in pixels.
    int width() const;
    int height() const;
    FrameProfiler& profiler();
    World& world();
    // Whether the sound device opened (false: the game runs silent).
    bool HasSound() const;
    // Renderer and driver, for logs and benchmarks.
    std::string RendererName() const;

    struct Impl;
    Impl& impl() { return *_impl; }

private:
    explicit WindowHost(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> _impl;
};

// Adds the window's frame systems to the world: pointer input into the UI models (Input),
// drawing the scene, the UI and the overlay (Render), mixing sound (through the audio
// system's device) and the frame-phase clock. Call once, right after Open.
void RegisterWindowSystems(World& world, WindowHost& host);

}  // namespace cardrive::platform
