// A person's input reaches the game through SDL events: clicks at a widget's screen position
// go through the UI hit test (the same one automation uses), keys and window events quit,
// flush and toggle.
#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "platform/prefs/PreferencesStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ColorPickerLayout.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "support/SdlEvents.h"

namespace cardrive::platform::testing {
namespace {

// Helpers that send input only put events on SDL's queue; the game sees them when the host next
// pumps. A test may therefore queue a whole gesture, such as press, move and release, and let one
// Frame deliver it in order.
class WindowInput : public WindowTest {
  public:
    void SetUp() override {
        WindowTest::SetUp();
        // A skip raised inside the base SetUp returns from that function only, so this one has to
        // look for itself before it uses the host.
        if (IsSkipped()) return;
        host->AttachToFrames();
        canvas = AddCanvas();
    }

    // Where a widget's rect point lies in window coordinates (pixels from the top left).
    SDL_Point WindowPoint(GameObject* widget, glm::vec2 fraction = {0.5f, 0.5f}) {
        // Laid out here because a widget added or re-anchored since the last frame has not been
        // placed yet, and its point would be stale.
        UiSystem::Of(world).UpdateLayout(world);
        const glm::vec3 p = widget->GetComponent<RectTransform>()->WorldPointAt(fraction);
        // The UI's y grows upwards and the window's grows downwards, so a point at y 0 becomes row
        // kHeight - 1. The flip uses the fixture's starting height, so this helper holds only
        // while the window keeps that size.
        return {static_cast<int>(p.x), kHeight - 1 - static_cast<int>(p.y)};
    }

    // Queues one left-button or motion event addressed to the host's window. Any type other than
    // motion fills the button part of the event union, with the state made to agree with the type.
    void Mouse(Uint32 type, SDL_Point at) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.windowID = host->WindowId();
            e.motion.x = at.x;
            e.motion.y = at.y;
        } else {
            e.button.windowID = host->WindowId();
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.clicks = 1;
            e.button.x = at.x;
            e.button.y = at.y;
        }
        SDL_PushEvent(&e);
    }

    void Key(SDL_Keycode key, bool repeat = false) {
        cardrive::testing::PushKey(host->WindowId(), key, true, repeat);
    }

    // Controller events carry no window id, so unlike the mouse and key helpers this one names no
    // window.
    void PadButton(Uint8 button) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERBUTTONDOWN;
        e.cbutton.button = button;
        e.cbutton.state = SDL_PRESSED;
        SDL_PushEvent(&e);
    }

    void WindowEvent(Uint8 what) { cardrive::testing::PushWindowEvent(host->WindowId(), what); }

    // One frame of the windowed loop.
    bool Frame() {
        // The answer is kept until the end, so a frame in which quitting was requested is still
        // run and presented before the caller hears of it.
        const bool running = host->PumpEvents();
        world.RunFrame(1.0f / 60.0f);
        host->Present();
        return running;
    }

    // Adds a coloured button under the canvas that counts its clicks in the caller's variable. The
    // counter is held by reference, so it has to outlive the last frame in which the button can be
    // clicked.
    Button* AddButton(const std::string& name, glm::vec2 offset, glm::vec2 size, int& presses) {
        GameObject* object = AddRect(canvas, name, offset, size);
        object->AddComponent<Image>()->SetColor({0.3f, 0.3f, 0.8f, 1});
        auto* button = object->AddComponent<Button>();
        button->onClick.Subscribe([&presses] { ++presses; });
        return button;
    }

    // Made by SetUp after the skip check, so it stays null in a skipped test.
    GameObject* canvas = nullptr;
};

// Two buttons of the same size stand side by side, their centres 120 apart and each 80 wide, which
// leaves a gap of 40. The neighbour's counter shows a click landing on the wrong one.
TEST_F(WindowInput, AClickPressesTheButtonUnderThePointerOnly) {
    struct Case {
        const char* what;
        bool upOnButton;
        bool interactable;
        int presses;
    };
    const Case cases[] = {
        {"down and up on it", true, true, 1},
        {"released elsewhere", false, true, 0},
        {"not interactable", true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int presses = 0, other = 0;
        Button* button = AddButton("Buy", {60, -30}, {80, 40}, presses);
        Button* neighbour = AddButton("Sell", {-60, -30}, {80, 40}, other);
        button->SetInteractable(c.interactable);
        // Press and release are both queued before the single frame, so a complete click has to
        // work within one pump.
        Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(&button->gameObject()));
        Mouse(SDL_MOUSEBUTTONUP,
              c.upOnButton ? WindowPoint(&button->gameObject()) : SDL_Point{5, 5});
        Frame();
        EXPECT_EQ(presses, c.presses);
        EXPECT_EQ(other, 0);
        // Both buttons go before the next case adds its own in the same places; their handlers
        // also refer to counters that end with this pass of the loop.
        world.DestroyImmediate(&button->gameObject());
        world.DestroyImmediate(&neighbour->gameObject());
    }
}

// Enter, Space, a click or tap and the pad's A go to the game's skip first; taken as a skip they
// go no further (the click presses nothing under it), and with nothing to skip they do their
// usual job. Escape, a held key's repeats and other buttons are not skips.
TEST_F(WindowInput, SkipPressesAskTheGameFirstAndGoNoFurtherWhenTaken) {
    // asks says whether the input should reach the skip callback at all; isClick marks the input
    // whose usual effect, pressing the button, can be counted.
    struct Case {
        const char* what;
        std::function<void(WindowInput&, SDL_Point)> send;
        bool asks;
        bool isClick = false;
    };
    const Case cases[] = {
        {"Enter", [](WindowInput& t, SDL_Point) { t.Key(SDLK_RETURN); }, true},
        {"keypad Enter", [](WindowInput& t, SDL_Point) { t.Key(SDLK_KP_ENTER); }, true},
        {"Space", [](WindowInput& t, SDL_Point) { t.Key(SDLK_SPACE); }, true},
        {"pad A", [](WindowInput& t, SDL_Point) { t.PadButton(SDL_CONTROLLER_BUTTON_A); }, true},
        {"a click on a button",
         [](WindowInput& t, SDL_Point at) {
             t.Mouse(SDL_MOUSEBUTTONDOWN, at);
             t.Mouse(SDL_MOUSEBUTTONUP, at);
         },
         true, true},
        {"Enter held (repeats)", [](WindowInput& t, SDL_Point) { t.Key(SDLK_RETURN, true); },
         false},
        {"pad B", [](WindowInput& t, SDL_Point) { t.PadButton(SDL_CONTROLLER_BUTTON_B); }, false},
        {"F3", [](WindowInput& t, SDL_Point) { t.Key(SDLK_F3); }, false},
    };
    int presses = 0;
    Button* button = AddButton("Buy", {0, 0}, {80, 40}, presses);
    const SDL_Point at = WindowPoint(&button->gameObject());
    for (const Case& c : cases) {
        for (const bool taken : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (taken ? ", taken" : ", nothing to skip"));
            int asked = 0;
            // Stands in for the game's skip: it counts the question and answers as the case wants.
            // It refers to a counter local to this pass, so it is replaced on the next pass and
            // cleared after the loop.
            skip = [&asked, taken] {
                ++asked;
                return taken;
            };
            presses = 0;
            c.send(*this, at);
            // Also proves that none of these inputs asks the window to quit, whether or not the
            // skip was taken.
            ASSERT_TRUE(Frame());
            // Exactly one question per input: a click sends a press and a release, yet must ask
            // once, not twice.
            EXPECT_EQ(asked, c.asks ? 1 : 0);
            if (c.isClick) {
                // With the skip taken, neither half of the click may reach the button; with
                // nothing to skip, the same click presses it once.
                EXPECT_EQ(presses, taken ? 0 : 1);
            }
        }
    }
    skip = nullptr;
}

TEST_F(WindowInput, TheTopmostOfOverlappingButtonsTakesTheClick) {
    int below = 0, above = 0;
    AddButton("Below", {0, 0}, {120, 60}, below);
    // Added after the larger button and centred on the same spot, so its middle lies inside both
    // and only the stacking order decides who gets the click.
    Button* top = AddButton("Above", {0, 0}, {60, 30}, above);
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(&top->gameObject()));
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(&top->gameObject()));
    Frame();
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
}

TEST_F(WindowInput, AResizeRelaysTheUiAndTheClickFollowsTheButton) {
    int presses = 0;
    // Anchored to the lower right corner, so it moves when the window grows.
    Button* button = AddButton("Corner", {-50, 30}, {60, 30}, presses);
    auto* rect = button->gameObject().GetComponent<RectTransform>();
    rect->SetAnchors({1, 0}, {1, 0});
    rect->SetAnchoredPosition({-50, 30});
    SDL_SetWindowSize(SDL_GetWindowFromID(host->WindowId()), kWidth * 2, kHeight * 2);
    Frame();
    // Fatal, because everything below is worked out from the doubled size.
    ASSERT_EQ(host->width(), kWidth * 2) << "the window did not take the new size";
    EXPECT_EQ(UiSystem::Of(world).screen().width, kWidth * 2);
    EXPECT_EQ(UiSystem::Of(world).screen().height, kHeight * 2);
    // Read straight from the rect, since the frame above has already laid it out. WindowPoint
    // would flip y with the old height, so the flip is done below with the doubled one.
    const glm::vec3 p = rect->WorldPointAt({0.5f, 0.5f});
    // A point beyond the old width also means the click below can only land if the hit test uses
    // the new size.
    EXPECT_GT(p.x, kWidth) << "the button moved with the corner";
    const SDL_Point at{static_cast<int>(p.x), kHeight * 2 - 1 - static_cast<int>(p.y)};
    Mouse(SDL_MOUSEBUTTONDOWN, at);
    Mouse(SDL_MOUSEBUTTONUP, at);
    Frame();
    EXPECT_EQ(presses, 1);
    Picture picture;
    ASSERT_TRUE(host->ReadPixels(picture.rgba, picture.width, picture.height));
    EXPECT_EQ(picture.width, kWidth * 2) << "screenshots have the new size";
}

// The interface is laid out for 960x540 and up: a player's window stops shrinking there, in
// either direction, and takes any size above it.
TEST(WindowSizeTest, AWindowShrinksNoFurtherThan960x540) {
    cardrive::testing::ViewWorld world;
    // This test builds its own world and host instead of using the fixture, so it adds the frame
    // system itself before opening the window.
    world.AddSystem(WindowHost::CreateFrameSystem());
    WindowOptions options;
    options.hidden = true;
    options.audio = false;
    options.vsync = false;
    options.assetsDir = CARDRIVE_ASSETS_DIR;
    std::string error;
    std::unique_ptr<WindowHost> host = WindowHost::Open(world, options, error);
    if (!host) GTEST_SKIP() << "no OpenGL 3.3 context on this machine: " << error;
    host->AttachToFrames();
    SDL_Window* window = SDL_GetWindowFromID(host->WindowId());
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // Each side is limited on its own: 1600x400 keeps its width and gets height 540, while 700x900
    // gets width 960 and keeps its height. The last case is above both limits and passes
    // unchanged. One window serves all cases, so each starts from the size the previous one left.
    for (const Case& c : {Case{800, 400, 960, 540}, Case{1600, 400, 1600, 540},
                          Case{700, 900, 960, 900}, Case{1000, 560, 1000, 560}}) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        SDL_SetWindowSize(window, c.width, c.height);
        host->PumpEvents();
        world.RunFrame(1.0f / 60.0f);
        int w = 0, h = 0;
        // Asks SDL for the real window size; the UI's idea of it is compared separately below.
        SDL_GetWindowSize(window, &w, &h);
        EXPECT_EQ(w, c.expectedWidth);
        EXPECT_EQ(h, c.expectedHeight);
        EXPECT_EQ(UiSystem::Of(world).screen().width, c.expectedWidth) << "the UI follows";
        EXPECT_EQ(UiSystem::Of(world).screen().height, c.expectedHeight);
    }
}

TEST_F(WindowInput, DraggingASliderSetsItsValueAndADropdownTakesTheOptionClicked) {
    GameObject* sliderObject = AddRect(canvas, "Volume", {0, 50}, {200, 20});
    auto* slider = sliderObject->AddComponent<Slider>();
    int changes = 0;
    slider->onValueChanged.Subscribe([&changes](float) { ++changes; });
    // Pressing at a tenth sets the value once and moving to three quarters sets it again. The
    // release is at the same point as the move, so it must not report a third change.
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(sliderObject, {0.1f, 0.5f}));
    Mouse(SDL_MOUSEMOTION, WindowPoint(sliderObject, {0.75f, 0.5f}));
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(sliderObject, {0.75f, 0.5f}));
    Frame();
    // Whole-pixel positions cost at most about 1/200 on a slider 200 wide, well inside the
    // tolerance.
    EXPECT_NEAR(slider->value(), 0.75f, 0.02f);
    EXPECT_EQ(changes, 2) << "once where it went down, once where it was dragged to";

    GameObject* dropdownObject = AddRect(canvas, "Quality", {0, 0}, {120, 24});
    auto* dropdown = dropdownObject->AddComponent<Dropdown>();
    dropdown->AddOptions({"Low", "Medium", "High"});
    Mouse(SDL_MOUSEBUTTONDOWN, WindowPoint(dropdownObject));
    Mouse(SDL_MOUSEBUTTONUP, WindowPoint(dropdownObject));
    Frame();
    EXPECT_EQ(dropdown->value(), 0) << "the first click only opens the list";
    // The list opens below the dropdown, one row of its height per option.
    SDL_Point third = WindowPoint(dropdownObject);
    // From the middle of the closed dropdown, each step of 24 down reaches the middle of the next
    // row: 24 is Low, 48 Medium and 72 High, which has index 2.
    third.y += 24 * 3;
    Mouse(SDL_MOUSEBUTTONDOWN, third);
    Mouse(SDL_MOUSEBUTTONUP, third);
    Frame();
    EXPECT_EQ(dropdown->value(), 2);
}

// The picker is chosen from where it is drawn: its hue bar, its saturation and value square
// (following a drag), and its swatches; nothing behind it takes the presses.
TEST_F(WindowInput, ThePickerTakesTheColourWherePressedAndFollowsADrag) {
    int presses = 0;
    // Larger than the picker and added before it, so it lies behind the whole of it and counts any
    // press that gets through.
    AddButton("Under", {0, 0}, {300, 300}, presses);
    GameObject* pickerObject = AddRect(canvas, "Paint", {0, 0}, {260, 260});
    auto* picker = pickerObject->AddComponent<ColorPicker>();
    using namespace ColorPickerLayout;
    // Layout boxes are fractions of the picker's rect; f picks a point within a box, and
    // WindowPoint turns the result into pixels.
    auto at = [&](const Box& box, glm::vec2 f) {
        return WindowPoint(pickerObject, box.min + (box.max - box.min) * f);
    };
    auto press = [&](SDL_Point p) {
        Mouse(SDL_MOUSEBUTTONDOWN, p);
        Mouse(SDL_MOUSEBUTTONUP, p);
        Frame();
    };
    // A third of the way down the hue bar: green to blue.
    press(at(Hue(), {0.5f, 1.0f - 0.45f}));
    EXPECT_NEAR(picker->hue(), 0.45f, 0.05f);
    Color c = picker->color();
    // For any grey, green plus blue is exactly twice red, so the strict comparison also fails if
    // the colour has no saturation.
    EXPECT_GT(c.g + c.b, c.r * 2.0f) << "no red in a blue-green hue";
    // Down the square to a dark shade, dragged: the value follows the pointer.
    Mouse(SDL_MOUSEBUTTONDOWN, at(SaturationValue(), {0.9f, 0.9f}));
    // Only the height changes, from 0.9 to 0.2, so the brightness should follow while the
    // saturation stays put.
    Mouse(SDL_MOUSEMOTION, at(SaturationValue(), {0.9f, 0.2f}));
    Mouse(SDL_MOUSEBUTTONUP, at(SaturationValue(), {0.9f, 0.2f}));
    Frame();
    EXPECT_NEAR(ToHsv(picker->color()).v, 0.2f, 0.06f);
    EXPECT_NEAR(picker->hue(), 0.45f, 0.05f) << "the hue stays while the shade changes";
    press(at(Preset(2), {0.5f, 0.5f}));
    // Compared exactly, since a swatch gives its own stored colour, not one worked out from the
    // pointer's position.
    EXPECT_EQ(picker->color(), PresetColor(2));
    EXPECT_EQ(presses, 0) << "a press went through the picker";
}

TEST_F(WindowInput, QuitFlushAndToggleKeysAndWindowEvents) {
    struct Case {
        const char* what;
        std::function<void(WindowInput&)> send;
        bool quits;
        int flushes;
        bool togglesOverlay = false;
        bool togglesFullscreen = false;
    };
    const Case cases[] = {
        {"Escape", [](WindowInput& t) { t.Key(SDLK_ESCAPE); }, true, 1},
        {"the close button", [](WindowInput& t) { t.WindowEvent(SDL_WINDOWEVENT_CLOSE); }, true, 1},
        {"focus lost", [](WindowInput& t) { t.WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, false, 1},
        {"F3", [](WindowInput& t) { t.Key(SDLK_F3); }, false, 0, true},
        {"F11", [](WindowInput& t) { t.Key(SDLK_F11); }, false, 0, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new host, so a quit request or a toggle from one case cannot carry into
        // the next. The base SetUp is called directly, which opens a window without adding another
        // canvas or attaching the host to frames.
        host.reset();
        // Zeroed once the old host is gone, so nothing from the previous case is counted.
        flushes = 0;
        WindowTest::SetUp();
        ASSERT_TRUE(host);
        const bool overlayBefore = host->FrameTimeOverlayShown();
        const bool fullscreenBefore = host->IsFullscreen();
        c.send(*this);
        // PumpEvents returns false when quitting is requested, hence the negation.
        EXPECT_EQ(!host->PumpEvents(), c.quits);
        EXPECT_EQ(host->QuitRequested(), c.quits);
        EXPECT_EQ(flushes, c.flushes);
        // Compared with the state before the key, so the check holds whichever way the toggle
        // started.
        EXPECT_EQ(host->FrameTimeOverlayShown() != overlayBefore, c.togglesOverlay);
        EXPECT_EQ(host->IsFullscreen() != fullscreenBefore, c.togglesFullscreen);
        if (c.togglesOverlay) {
            Draw();  // a panel that sizes itself to its text shows from its second frame
            const Picture with = Draw();
            // Turned off directly, not by a second key press, so the two pictures differ only by
            // the overlay.
            host->SetFrameTimeOverlay(false);
            const Picture without = Draw();
            int changed = 0;
            // Counts changed pixels, judged by green alone, in a corner area of 200 by 60, which
            // is 12000 pixels; more than 500 must differ.
            for (int y = 0; y < 60; ++y)
                for (int x = 0; x < 200; ++x)
                    changed += with.At(x, y).g != without.At(x, y).g ? 1 : 0;
            EXPECT_GT(changed, 500) << "the overlay's panel and figures in the upper left corner";
            EXPECT_EQ(with.At(3, 3).g, without.At(3, 3).g) << "it keeps off the window's edge";
        }
    }
}

}  // namespace
}  // namespace cardrive::platform::testing
