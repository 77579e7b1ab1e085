/*
 * Owns the SDL window, its OpenGL 3.3 context, the Dear ImGui setup and the objects that draw a
 * world into it. A frame starts with PumpEvents, which handles SDL's events and queues the pointer
 * ones. The world's own frame then calls back through WindowFrameSystem: Input replays the queue
 * into the UI, and Render draws scene and interface into an off-screen buffer. Present finally
 * copies that buffer to the window. AttachToFrames has to be called first, as the callbacks do
 * nothing without it.
 */
#include "platform/window/WindowHost.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include <algorithm>
#include <cstring>
#include <filesystem>

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>
#endif

#include "platform/audio/AudioSystem.h"
#include "platform/audio/SdlAudioDevice.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/DriveControls.h"
#include "platform/window/FrameProfiler.h"
#include "platform/window/GlFramebuffer.h"
#include "platform/window/GlFunctions.h"
#include "platform/window/GlSceneRenderer.h"
#include "platform/window/GlSpriteCache.h"
#include "platform/window/ImGuiUiDrawer.h"
#include "platform/window/PngWriter.h"
#include "platform/window/UiPointerRouter.h"

namespace cardrive::platform {

namespace {

// Dear ImGui keeps one global context, so the process has one window at a time.
bool g_windowOpen = false;

constexpr float kUiFontPixels = 48.0f;  // drawn scaled to each text's size
constexpr int kMinimumWidth = 960;
constexpr int kMinimumHeight = 540;
constexpr float kOverlayFontPixels = 16.0f;

// Tries the caller's font, then the one in the assets, then the system's, and returns the first
// that is a regular file, or an empty string. The error_code overload makes an unreadable path
// count as absent instead of throwing.
std::string FindFont(const WindowOptions& options) {
    std::vector<std::string> candidates;
    if (!options.fontPath.empty()) candidates.push_back(options.fontPath);
    candidates.push_back(options.assetsDir + "/fonts/DejaVuSans.ttf");
    candidates.push_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    for (const std::string& path : candidates) {
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

#if defined(__SANITIZE_ADDRESS__)
// Sanitizer builds: the GL driver keeps some allocations for the whole process and drops them
// only as it is unloaded at exit, before the leak check runs. Keeping its libraries mapped
// lets the leak report name them, and these lines leave the driver's own allocations out.
const char* const kDriverModules[] = {"_dri.so", "libEGL",     "libGLX",  "libGL.so",
                                      "libLLVM", "libgallium", "libglapi"};

// Has to run once the GL context exists, because it visits only libraries already loaded.
// RTLD_NOLOAD keeps dlopen from loading anything new, and RTLD_NODELETE is what pins the library
// until the process ends.
void KeepDriverLoaded() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void*) {
            if (!info->dlpi_name || !*info->dlpi_name) return 0;
            for (const char* module : kDriverModules) {
                if (std::strstr(info->dlpi_name, module)) {
                    dlopen(info->dlpi_name, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
                    break;
                }
            }
            // Zero tells dl_iterate_phdr to go on to the next library.
            return 0;
        },
        nullptr);
}
#else
// Empty in other builds, so Init can call it without a condition of its own.
void KeepDriverLoaded() {}
#endif

enum class PointerKind { Down, Move, Up };
// The point is already in drawable pixels, y up, converted with the window size at the time the
// event was handled.
struct PointerEvent {
    PointerKind kind;
    glm::vec2 point;
};

}  // namespace

class WindowFrameSystem;

// Everything behind one open window. The handles and flags record how far Init got, and the
// destructor reads them, so an Init that fails halfway is undone by destroying the object. The
// world is held by reference and must outlive it.
struct WindowHost::Impl {
    explicit Impl(World& w) : world(w) {}
    ~Impl();

    bool Init(const WindowOptions& opts, std::string& error);
    void UpdateScreenSize();
    void RequestQuit();
    void SetFullscreen(bool fullscreen);
    glm::vec2 ToScreen(int x, int y) const;
    void HandleEvent(const SDL_Event& event);
    // A press players use to skip an intro (see WindowOptions::onSkip).
    static bool IsSkipPress(const SDL_Event& event);
    void OnInput();
    void DrawFrame();
    void DrawColorPanel();
    void DrawOverlay();

    World& world;
    WindowOptions options;
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    bool videoStarted = false;
    bool imguiContext = false;
    bool imguiSdl = false;
    bool imguiGl = false;
    ImFont* uiFont = nullptr;
    std::unique_ptr<GlSceneRenderer> scene;
    std::unique_ptr<GlSpriteCache> sprites;
    std::unique_ptr<ImGuiUiDrawer> drawer;
    std::unique_ptr<GlFramebuffer> composite;
    UiPointerRouter pointer;
    std::unique_ptr<DriveControls> controls;
    FrameProfiler profiler;
    DrawStats stats;
    // Filled by HandleEvent and emptied by OnInput, so that widgets react inside the world's input
    // phase and not while events are being pumped.
    std::vector<PointerEvent> pendingPointer;
    // The one pointer both the UI models and the colour panel see, in drawable pixels (y up).
    glm::vec2 pointerAt{-1.0f};
    bool pointerHeld = false;
    bool pointerWentDown = false;  // a press and release within one frame still counts
    // Where the colour panel was drawn (drawable pixels, y down); empty when closed.
    ImVec2 panelMin{0, 0}, panelMax{0, 0};
    bool panelShown = false;
    // Set by AttachToFrames and still null before it. The system points back at this object
    // through its host field, and the destructor clears that side.
    WindowFrameSystem* system = nullptr;
    // Size in real pixels, at least 1 by 1 after UpdateScreenSize. On a high-density display it is
    // larger than the window's size in points.
    int drawableWidth = 0;
    int drawableHeight = 0;
    bool overlay = false;
    bool quit = false;
    // Set by the first DrawFrame that completes and not cleared afterwards; Present and ReadPixels
    // rely on it to know there is a picture.
    bool drawn = false;
    // True only when this window gave the world its audio device, so the destructor does not take
    // away one it did not set.
    bool sound = false;
    // Reset by PumpEvents; lets only the first fixed step of a frame mark the physics phase,
    // however many steps the frame runs.
    bool sawFixedStep = false;
};

// The window's part of the world's frame. It outlives a closed window (the world has no way
// to drop a system), so the host detaches it on close and a later window takes it up again.
class WindowFrameSystem : public FrameSystem {
  public:
    // Null while no window is attached; each hook below checks it before doing anything.
    WindowHost::Impl* host = nullptr;

    void FixedStep(World&, float) override {
        if (!host || host->sawFixedStep) return;
        host->sawFixedStep = true;
        host->profiler.Mark(FrameProfiler::Phase::Physics);
    }
    // Runs the queued pointer events now, so what they change in the UI is there when Render draws
    // the same frame.
    void Input(World&) override {
        if (!host) return;
        host->profiler.Mark(FrameProfiler::Phase::Update);
        host->OnInput();
    }
    void Render(World&) override {
        if (!host) return;
        host->profiler.Mark(FrameProfiler::Phase::Render);
        host->DrawFrame();
    }
};

// Takes things down in an order that matters: first the world's links to this window, then the GL
// objects, the ImGui backends, the ImGui context, the GL context and last the window.
WindowHost::Impl::~Impl() {
    if (system) system->host = nullptr;
    if (sound) AudioSystem::Of(world).SetDevice(nullptr);
    // Deleting GL objects acts on the current context, so this one is made current first.
    if (context) SDL_GL_MakeCurrent(window, context);
    // GL objects go while their context is still there.
    drawer.reset();
    // The drawer went before these because it holds a reference to the sprite cache and a callback
    // into the scene.
    sprites.reset();
    scene.reset();
    composite.reset();
    if (imguiGl) ImGui_ImplOpenGL3_Shutdown();
    if (imguiSdl) ImGui_ImplSDL2_Shutdown();
    if (imguiContext) ImGui::DestroyContext();
    if (context) SDL_GL_DeleteContext(context);
    if (window) SDL_DestroyWindow(window);
    // SDL video stays up for the rest of the process once started, so a later window (the next
    // screenshot, the next test) does not load and start the GL driver all over again.
    (void)videoStarted;
    // Init sets both flags together, so an attempt that failed before that point leaves the
    // process-wide flag alone.
    if (imguiContext) g_windowOpen = false;
}

// On failure fills in the error and returns false without cleaning up; what was already made is
// released by the destructor. A missing font or audio device is only a warning.
bool WindowHost::Impl::Init(const WindowOptions& opts, std::string& error) {
    options = opts;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return false;
    }
    videoStarted = true;
    // SDL reads these attributes when the window and context are created, so they have to be set
    // before either.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into its own targets; the window's buffer only receives the result.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    // With ALLOW_HIGHDPI the drawable can have more pixels than the window has points, which is
    // why sizes come from SDL_GL_GetDrawableSize and ToScreen scales the pointer.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              std::max(options.width, 64), std::max(options.height, 64), flags);
    if (!window) {
        error = std::string("no window: ") + SDL_GetError();
        return false;
    }
    // The interface is laid out for 960x540 and up; a window asked for smaller (a test's
    // quick picture) keeps its size, but the player cannot drag one below that.
    SDL_SetWindowMinimumSize(window, std::min(std::max(options.width, 64), kMinimumWidth),
                             std::min(std::max(options.height, 64), kMinimumHeight));
    context = SDL_GL_CreateContext(window);
    if (!context) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(window, context);
    KeepDriverLoaded();
    // A hidden window does not wait for the display, even when vsync was asked for.
    SDL_GL_SetSwapInterval(options.vsync && !options.hidden ? 1 : 0);
    // GL functions are looked up against the current context, so this follows SDL_GL_MakeCurrent
    // and comes before any other use of gl.
    if (!gl::Load(error)) return false;

    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    // From here on the destructor has to destroy the ImGui context and free the one window slot.
    imguiContext = true;
    g_windowOpen = true;
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the player's working directory
    io.LogFilename = nullptr;
    const std::string font = FindFont(options);
    if (font.empty()) {
        Log::Warning("no TrueType font found (looked in " + options.assetsDir +
                     "/fonts and for the system's DejaVu Sans); texts use the built-in font");
        io.Fonts->AddFontDefault();
    } else {
        // The same file is loaded at two sizes: the small one is ImGui's default, used by the
        // overlay and the colour panel, and the large one is for the game's interface.
        io.FontDefault = io.Fonts->AddFontFromFileTTF(font.c_str(), kOverlayFontPixels);
        uiFont = io.Fonts->AddFontFromFileTTF(font.c_str(), kUiFontPixels);
    }
    // Falls back to the first font in the atlas when only the built-in one was added or the large
    // size did not load; stays null if the atlas is empty.
    if (!uiFont) uiFont = io.Fonts->Fonts.empty() ? nullptr : io.Fonts->Fonts[0];
    ImGui::StyleColorsDark();
    imguiSdl = ImGui_ImplSDL2_InitForOpenGL(window, context);
    // Attempted only after the SDL backend has started, so imguiGl alone tells whether both did.
    // The shader version matches the 3.3 core context requested above.
    imguiGl = imguiSdl && ImGui_ImplOpenGL3_Init("#version 330 core");
    if (!imguiGl) {
        error = "the UI drawing could not start on this OpenGL driver";
        return false;
    }

    scene = std::make_unique<GlSceneRenderer>();
    if (!scene->Init(error)) return false;
    sprites = std::make_unique<GlSpriteCache>(options.assetsDir);
    // The callback captures this object's address, so the object must not move; the host keeps it
    // behind a unique_ptr and passes only the pointer on.
    drawer = std::make_unique<ImGuiUiDrawer>(
        *sprites, [this](std::string_view name) { return scene->NamedTexture(name); });
    drawer->SetFont(uiFont);
    composite = std::make_unique<GlFramebuffer>();
    // Gives the UI its screen size before the first frame, without waiting for a resize event.
    UpdateScreenSize();
    pendingPointer.reserve(16);  // moves merge, so a frame rarely holds more than a click
    controls = std::make_unique<DriveControls>();

    if (options.audio) {
        std::string why;
        if (auto device = SdlAudioDevice::Open(why)) {
            AudioSystem::Of(world).SetDevice(std::move(device));
            sound = true;
        } else {
            Log::Warning(why + "; the game runs silent");
        }
    }
    return true;
}

// Call after anything that may change the window's size: drawing, pointer conversion and UI layout
// all depend on these numbers. The floor of 1 keeps a window with no area from giving zero sizes.
void WindowHost::Impl::UpdateScreenSize() {
    SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
    drawableWidth = std::max(drawableWidth, 1);
    drawableHeight = std::max(drawableHeight, 1);
    UiSystem::Of(world).SetScreenSize(world, drawableWidth, drawableHeight);
}

// Later requests are ignored, so closing the window and quitting in the same frame flush once. The
// flag is set before the callback, so a callback that asks to quit again returns at once.
void WindowHost::Impl::RequestQuit() {
    if (quit) return;
    quit = true;
    if (options.onFlush) options.onFlush();
}

void WindowHost::Impl::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::Warning(std::string("fullscreen could not be switched: ") + SDL_GetError());
    }
    // Read again at once, so the new size does not depend on a later resize event; after a failed
    // switch this just confirms the old one.
    UpdateScreenSize();
}

bool WindowHost::Impl::IsSkipPress(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
            // Holding the key down repeats KEYDOWN; only the first one counts as a press.
            if (e.key.repeat) return false;
            return e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER ||
                   e.key.keysym.sym == SDLK_SPACE;
        // A tap arrives as a left click too (SDL's copy of the first finger).
        case SDL_MOUSEBUTTONDOWN:
            return e.button.button == SDL_BUTTON_LEFT;
        case SDL_CONTROLLERBUTTONDOWN:
            return e.cbutton.button == SDL_CONTROLLER_BUTTON_A;
        default:
            return false;
    }
}

// Aims at the middle of the window point, hence the half. With a 960x540 window on a 1920x1080
// drawable, (100, 50) becomes x = 100.5 * 2 = 201 and y = 1080 - 50.5 * 2 = 979. A window size of
// zero falls back to a scale of 1.
glm::vec2 WindowHost::Impl::ToScreen(int x, int y) const {
    // Window points (y down) to drawable pixels (y up), which is what the UI hit test takes.
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const float sx = w > 0 ? static_cast<float>(drawableWidth) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(drawableHeight) / static_cast<float>(h) : 1.0f;
    return {(static_cast<float>(x) + 0.5f) * sx,
            static_cast<float>(drawableHeight) - (static_cast<float>(y) + 0.5f) * sy};
}

// Offers an event first to the skip callback, then to ImGui and the driving controls, and then
// handles it itself. Pointer events are only queued here; quitting, resizing and the callbacks act
// immediately.
void WindowHost::Impl::HandleEvent(const SDL_Event& e) {
    if (options.onSkip && IsSkipPress(e) && options.onSkip()) {
        // A press that skipped something goes no further, so it cannot also press a button; the
        // controls are told because they would otherwise not know of it.
        if (controls) controls->TakenBySkip(e);
        return;
    }
    if (imguiSdl) ImGui_ImplSDL2_ProcessEvent(&e);
    if (controls) {
        int w = 0, h = 0;
        // The controls get the size in window points, the units of SDL's mouse events, and not in
        // drawable pixels.
        SDL_GetWindowSize(window, &w, &h);
        controls->HandleEvent(e, {static_cast<float>(w), static_cast<float>(h)});
    }
    switch (e.type) {
        case SDL_QUIT:
            RequestQuit();
            break;
        case SDL_WINDOWEVENT:
            // SDL reports events of all the process's windows in one queue, so those of another
            // window are passed over.
            if (e.window.windowID != SDL_GetWindowID(window)) break;
            if (e.window.event == SDL_WINDOWEVENT_CLOSE) RequestQuit();
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) UpdateScreenSize();
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                if (options.onFlush) options.onFlush();
                if (options.onControlsLost) options.onControlsLost();
            }
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (options.onControlsLost) options.onControlsLost();
            break;
        // A pad's Start is its Escape: a player on the sofa pauses and resumes without the mouse.
        case SDL_CONTROLLERBUTTONDOWN:
            if (e.cbutton.button == SDL_CONTROLLER_BUTTON_START && options.onBack) options.onBack();
            break;
        case SDL_KEYDOWN:
            // Without this, holding F11 or F3 would switch back and forth at the key repeat rate.
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_ESCAPE) {
                if (options.onBack) {
                    options.onBack();
                } else {
                    RequestQuit();
                }
            }
            if (e.key.keysym.sym == SDLK_F11) {
                // The current state is asked of SDL instead of being remembered, so the key also
                // works after fullscreen was changed elsewhere.
                SetFullscreen((SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
            }
            if (e.key.keysym.sym == SDLK_F3) overlay = !overlay;
            break;
        // Touch arrives here too: SDL turns the first finger into mouse events.
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.button == SDL_BUTTON_LEFT) {
                pendingPointer.push_back({PointerKind::Down, ToScreen(e.button.x, e.button.y)});
                pointerAt = pendingPointer.back().point;
                pointerHeld = true;
                pointerWentDown = true;
            }
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.button == SDL_BUTTON_LEFT) {
                pendingPointer.push_back({PointerKind::Up, ToScreen(e.button.x, e.button.y)});
                pointerAt = pendingPointer.back().point;
                pointerHeld = false;
            }
            break;
        case SDL_MOUSEMOTION: {
            const glm::vec2 p = ToScreen(e.motion.x, e.motion.y);
            pointerAt = p;
            // Only neighbouring moves merge. Move, Down, Move stays three events, so a press is
            // still replayed at its own place between the moves around it.
            if (!pendingPointer.empty() && pendingPointer.back().kind == PointerKind::Move) {
                pendingPointer.back().point = p;  // only the latest position matters
            } else {
                pendingPointer.push_back({PointerKind::Move, p});
            }
            break;
        }
        default:
            break;
    }
}

// Replays the frame's pointer events in the order they came, then applies a colour chosen in the
// panel, then lets the driving controls report to the world.
void WindowHost::Impl::OnInput() {
    // A press that lands on the colour panel belongs to the panel, not to the widgets under it.
    auto onPanel = [this](const glm::vec2& p) {
        // The panel's corners count from the top while the point counts from the bottom. They are
        // those of the last drawn frame, the one the player saw when pressing.
        const float y = static_cast<float>(drawableHeight) - p.y;
        return panelShown && p.x >= panelMin.x && p.x <= panelMax.x && y >= panelMin.y &&
               y <= panelMax.y;
    };
    // A press on the on-screen pedals drives the car and presses nothing under them.
    auto onPedals = [this](const glm::vec2& p) {
        return controls && controls->Covers({p.x, static_cast<float>(drawableHeight) - p.y});
    };
    for (const PointerEvent& e : pendingPointer) {
        switch (e.kind) {
            case PointerKind::Down:
                // Only the press is withheld. Moves and releases go through even over the panel or
                // pedals, so a slider drag that wanders onto them still follows and ends.
                if (!onPanel(e.point) && !onPedals(e.point)) pointer.PointerDown(world, e.point);
                break;
            case PointerKind::Move:
                pointer.PointerMove(world, e.point);
                break;
            case PointerKind::Up:
                pointer.PointerUp(world, e.point);
                break;
        }
    }
    pendingPointer.clear();
    // The panel queues its colour during DrawFrame, so a choice reaches the picker here, one input
    // phase later.
    pointer.ApplyQueued();
    if (controls) controls->Report(world);
}

// Draws the scene into the composite buffer and the interface over it. Nothing appears in the
// window until Present copies the buffer, so this also serves screenshots.
void WindowHost::Impl::DrawFrame() {
    SDL_GL_MakeCurrent(window, context);
    if (!composite->Ensure(drawableWidth, drawableHeight)) {
        Log::Error("the window's frame buffer could not be made at " +
                   std::to_string(drawableWidth) + "x" + std::to_string(drawableHeight));
        // Leaves before ImGui's frame begins, so no frame is left open without its Render.
        return;
    }
    scene->Draw(world, *composite);
    stats = scene->stats();

    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The UI models work in drawable pixels; ImGui gets the same space and the same pointer
    // (the events this window handled), so a panel and the widgets never disagree on it.
    ImGuiIO& io = ImGui::GetIO();
    // These values have to be written between the backend's NewFrame, which fills in its own size
    // and pointer, and ImGui::NewFrame, which reads them.
    io.DisplaySize = ImVec2(static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    // Before the first pointer event x is still -1; -FLT_MAX is ImGui's way of saying there is no
    // mouse, so nothing is hovered.
    io.MousePos = pointerAt.x < 0.0f
                      ? ImVec2(-FLT_MAX, -FLT_MAX)
                      : ImVec2(pointerAt.x, static_cast<float>(drawableHeight) - pointerAt.y);
    // For a press and release inside one frame, pointerHeld is already false but pointerWentDown
    // is true: ImGui sees the button down in this frame and up in the next, which makes a click.
    io.MouseDown[0] = pointerHeld || pointerWentDown;
    pointerWentDown = false;
    ImGui::NewFrame();
    // The background list lies under ImGui's own windows, so widgets stay beneath the colour panel
    // and the overlay. The driving controls are added to the same list afterwards and so cover the
    // widgets.
    drawer->Draw(world, pointer, *ImGui::GetBackgroundDrawList(),
                 static_cast<float>(drawableHeight));
    if (controls) {
        controls->Draw(world, *ImGui::GetBackgroundDrawList(), uiFont,
                       static_cast<float>(drawableWidth), static_cast<float>(drawableHeight));
    }
    DrawColorPanel();
    if (overlay) DrawOverlay();
    ImGui::Render();
    // The ImGui backend draws into whichever framebuffer is bound, so the composite is bound again
    // just before it.
    composite->Bind();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    drawn = true;
}

// Shows the panel for the router's open picker and records where it lies for OnInput. The shown
// flag is cleared first, so after an early return no presses are blocked by a panel that is gone.
void WindowHost::Impl::DrawColorPanel() {
    panelShown = false;
    ColorPicker* picker = pointer.OpenColorPicker();
    if (!picker) return;
    // A picker that stops being operable while its panel is up loses the panel.
    if (!picker->IsOperable()) {
        pointer.CloseColorPicker();
        return;
    }
    // Beside the picker's rect, kept on screen.
    glm::vec2 at(20.0f);
    if (auto* rect = picker->gameObject().GetComponent<RectTransform>()) {
        const glm::vec3 corner = rect->WorldPointAt({1.0f, 1.0f});
        at = {corner.x + 12.0f, static_cast<float>(drawableHeight) - corner.y};
    }
    // Leaves 320 pixels for the panel's width: on a drawable 1280 wide, x stops at 960. The inner
    // max keeps the upper limit at 0 on a narrower window, since std::clamp needs its limits in
    // order.
    at.x = std::clamp(at.x, 0.0f, std::max(0.0f, static_cast<float>(drawableWidth) - 320.0f));
    at.y = std::clamp(at.y, 0.0f, std::max(0.0f, static_cast<float>(drawableHeight) - 360.0f));
    // Placed only when the panel appears, so the player can drag it elsewhere and it stays there.
    ImGui::SetNextWindowPos(ImVec2(at.x, at.y), ImGuiCond_Appearing);
    bool open = true;
    if (ImGui::Begin("Colour", &open,
                     ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoCollapse)) {
        const Color& c = picker->color();
        // ImGui edits this copy, not the picker. It is filled from the picker each frame, so the
        // panel shows the colour the picker actually holds.
        float rgba[4] = {c.r, c.g, c.b, c.a};
        ImGui::SetNextItemWidth(280.0f);
        if (ImGui::ColorPicker4("##colour", rgba,
                                ImGuiColorEditFlags_NoSidePreview | ImGuiColorEditFlags_AlphaBar)) {
            pointer.QueuePickedColor({rgba[0], rgba[1], rgba[2], rgba[3]});
        }
        if (ImGui::Button("Done")) open = false;
        // Has to be read between Begin and End, while the panel is ImGui's current window.
        panelMin = ImGui::GetWindowPos();
        panelMax =
            ImVec2(panelMin.x + ImGui::GetWindowSize().x, panelMin.y + ImGui::GetWindowSize().y);
        panelShown = true;
    }
    // ImGui requires End after Begin even when Begin returned false.
    ImGui::End();
    // Cleared by the title bar's cross or by Done; the picker is let go only once the panel's
    // contents are finished.
    if (!open) pointer.CloseColorPicker();
}

// Shows timings of the last finished frame, as the current one is still being drawn. NoInputs
// keeps the overlay from taking the mouse.
void WindowHost::Impl::DrawOverlay() {
    const FrameProfiler::Frame& last = profiler.Last();
    ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f));
    ImGui::SetNextWindowBgAlpha(0.6f);
    const ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration |
                                   ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoInputs |
                                   ImGuiWindowFlags_NoSavedSettings |
                                   ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav;
    if (ImGui::Begin("##frametime", nullptr, flags)) {
        ImGui::Text("%.0f fps   %.2f ms median   %.2f ms last", profiler.FramesPerSecond(),
                    profiler.MedianFrameMilliseconds(), last.total);
        for (int i = 0; i < FrameProfiler::kPhaseCount; ++i) {
            const auto phase = static_cast<FrameProfiler::Phase>(i);
            ImGui::Text("  %s", FrameProfiler::PhaseName(phase));
            // Starts the figures at a fixed column measured in font sizes, so they line up
            // whatever the length of the phase names.
            ImGui::SameLine(ImGui::GetFontSize() * 11.0f);
            ImGui::Text("%6.2f ms", last.Of(phase));
        }
        // The quality name is the level now selected, while the sizes and sample counts come from
        // the scene's own draw, which is where a driver giving fewer samples than asked shows up.
        const QualityLevel& level = RenderSystem::Of(world).quality().Current();
        ImGui::Text("quality %s: %dx%d, %dx samples (%d given), shadows %s", level.name.c_str(),
                    stats.sceneWidth, stats.sceneHeight, stats.samples, stats.givenSamples,
                    stats.shadows ? "on" : "off");
        ImGui::Text("%d draw calls, %d triangles", stats.drawCalls, stats.triangles);
    }
    ImGui::End();
}

// --- the public face

std::unique_ptr<WindowHost> WindowHost::Open(World& world, const WindowOptions& options,
                                             std::string& error) {
    // Checked before anything is built, so a refused second window leaves the open one untouched.
    if (g_windowOpen) {
        error = "a window is already open in this process";
        return nullptr;
    }
    auto impl = std::make_unique<Impl>(world);
    // Init has already filled in the error; dropping the object releases whatever it had started.
    if (!impl->Init(options, error)) return nullptr;
    Log::Info("window " + std::to_string(impl->drawableWidth) + "x" +
              std::to_string(impl->drawableHeight) + " on " +
              std::string(SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?") + ", " +
              reinterpret_cast<const char*>(gl::GetString(GL_RENDERER)));
    return std::unique_ptr<WindowHost>(new WindowHost(std::move(impl)));
}

WindowHost::WindowHost(std::unique_ptr<Impl> impl) : _impl(std::move(impl)) {}
// Defined here because destroying the unique_ptr needs the full Impl, which only this source file
// has.
WindowHost::~WindowHost() = default;

// The new system has no window yet and its hooks do nothing until AttachToFrames connects one.
std::unique_ptr<FrameSystem> WindowHost::CreateFrameSystem() {
    return std::make_unique<WindowFrameSystem>();
}

// Links the world's frame system and this window in both directions; a second call changes
// nothing.
void WindowHost::AttachToFrames() {
    if (_impl->system) return;
    auto& system = _impl->world.RequireSystem<WindowFrameSystem>("the window's frame system");
    system.host = _impl.get();
    _impl->system = &system;
}

// Call once at the start of each frame, before the world runs. Returns false once quitting was
// requested and stays false, since nothing clears that flag.
bool WindowHost::PumpEvents() {
    _impl->profiler.FrameStarted();
    _impl->sawFixedStep = false;
    SDL_Event e;
    while (SDL_PollEvent(&e)) _impl->HandleEvent(e);
    return !_impl->quit;
}

bool WindowHost::QuitRequested() const {
    return _impl->quit;
}

// Call after the world's frame. Before anything was drawn it skips the swap, but still closes the
// profiler's frame that PumpEvents opened.
void WindowHost::Present() {
    Impl& m = *_impl;
    m.profiler.Mark(FrameProfiler::Phase::Present);
    if (m.drawn) {
        SDL_GL_MakeCurrent(m.window, m.context);
        m.composite->BlitToScreen(m.drawableWidth, m.drawableHeight);
        SDL_GL_SwapWindow(m.window);
    }
    m.profiler.FrameFinished();
}

// Draws outside the world's frame, so it updates the layout itself first. Queued input stays
// queued and the window is not swapped.
void WindowHost::DrawNow() {
    UiSystem::Of(_impl->world).UpdateLayout(_impl->world);
    _impl->DrawFrame();
}

// Gives the last drawn frame as RGBA, top row first, drawing one only if there is none yet.
// Returns false, leaving the outputs alone, when that draw fails.
bool WindowHost::ReadPixels(std::vector<std::uint8_t>& rgba, int& width, int& height) {
    Impl& m = *_impl;
    if (!m.drawn) DrawNow();
    if (!m.drawn) return false;
    width = m.composite->width();
    height = m.composite->height();
    std::vector<std::uint8_t> bottomUp(static_cast<std::size_t>(width) *
                                       static_cast<std::size_t>(height) * 4);
    // Reads the composite and not the window's back buffer, whose contents are undefined after a
    // swap.
    gl::BindFramebuffer(GL_READ_FRAMEBUFFER, m.composite->framebuffer());
    // Rows are packed without padding, matching the stride of width * 4 used below.
    gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    gl::BindFramebuffer(GL_FRAMEBUFFER, 0);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    rgba.resize(bottomUp.size());
    for (int y = 0; y < height; ++y) {
        // OpenGL gives the bottom row first. With height 3, output row 0 comes from row 2, row 1
        // from row 1 and row 2 from row 0.
        std::copy_n(bottomUp.data() + stride * static_cast<std::size_t>(height - 1 - y), stride,
                    rgba.data() + stride * static_cast<std::size_t>(y));
    }
    // Blending leaves partial alpha where glass or UI was drawn; the window shows it opaque.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
    return true;
}

bool WindowHost::SaveScreenshot(const std::string& path, std::string& error) {
    std::vector<std::uint8_t> rgba;
    int width = 0, height = 0;
    if (!ReadPixels(rgba, width, height)) {
        error = "screenshot '" + path + "': nothing could be drawn";
        return false;
    }
    // The false says the rows already run from the top; ReadPixels has turned them, and turning
    // them again would save the picture upside down.
    return WritePng(path, width, height, rgba, false, error);
}

void WindowHost::SetFullscreen(bool fullscreen) {
    _impl->SetFullscreen(fullscreen);
}

bool WindowHost::IsFullscreen() const {
    return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

// Changes the same flag as F3, so either can undo the other; it shows from the next DrawFrame on.
void WindowHost::SetFrameTimeOverlay(bool shown) {
    _impl->overlay = shown;
}
bool WindowHost::FrameTimeOverlayShown() const {
    return _impl->overlay;
}
// In drawable pixels, like height below, so it can differ from the width asked for in the options.
int WindowHost::width() const {
    return _impl->drawableWidth;
}
int WindowHost::height() const {
    return _impl->drawableHeight;
}
FrameProfiler& WindowHost::profiler() {
    return _impl->profiler;
}
// Copied after each scene draw; until the first one it holds the defaults.
const DrawStats& WindowHost::stats() const {
    return _impl->stats;
}
// False both when audio was not asked for and when the device could not be opened.
bool WindowHost::HasSound() const {
    return _impl->sound;
}
std::uint32_t WindowHost::WindowId() const {
    return SDL_GetWindowID(_impl->window);
}

// A question mark takes the place of a string the driver does not return, as building a
// std::string from null is undefined.
std::string WindowHost::RendererName() const {
    const auto* renderer = reinterpret_cast<const char*>(gl::GetString(GL_RENDERER));
    const auto* version = reinterpret_cast<const char*>(gl::GetString(GL_VERSION));
    return std::string(renderer ? renderer : "?") + " (" + (version ? version : "?") + ")";
}

}  // namespace cardrive::platform

#if defined(__SANITIZE_ADDRESS__)
// The leak checker's runtime looks this function up by its exact C name, so neither the name nor
// the linkage may change. Each line is one pattern, and matching by library works only while the
// library is still mapped, which KeepDriverLoaded sees to.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:_dri.so\nleak:libEGL_mesa\nleak:libGLX_mesa\nleak:libLLVM\nleak:libgallium\nleak:"
           "libglapi\n";
}
#endif
