#include "BackKey.h"

#include <array>
#include <string_view>
#include <variant>
#include <vector>

#include "career/CameraSweepEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/input/PlayerInput.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/PlayerActions.h"
#include "platform/window/WindowHost.h"
#include "shell/GameBehavior.h"

namespace cardrive::app {

using namespace platform;

namespace {

// The pausing a button's authored calls ask of the scene's GameBehavior, if any.
const bool* PauseAsked(const Button& button) {
    for (const Binding& b : button.AuthoredBindings()) {
        if (!b.operation || b.operation->name != "PauseGame") continue;
        if (!dynamic_cast<GameBehavior*>(b.target.Get())) continue;
        if (const bool* pause = std::get_if<bool>(&b.arg)) return pause;
    }
    return nullptr;
}

// Whether a button's authored calls skip an intro.
bool Skips(const Button& button) {
    for (const Binding& b : button.AuthoredBindings()) {
        if (b.operation && b.operation->name == "Skip" &&
            dynamic_cast<CameraSweepEvent*>(b.target.Get()))
            return true;
    }
    return false;
}

// The way back out of a screen laid over the scene (the career and prize screens, a shop, the
// settings, a dialog's close, an ad's close) is the button by one of these names.
constexpr std::array<std::string_view, 4> kBackNames = {"Back", "BackButton", "Close",
                                                        "CloseButton"};

bool IsBackButton(const Button& button) {
    const std::string& name = button.gameObject().name();
    for (std::string_view back : kBackNames) {
        if (name == back) return true;
    }
    return false;
}

// The sorting order a widget is drawn with: that of the outermost canvas it is in.
int DrawOrder(const GameObject& object) {
    int order = 0;
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (const Canvas* canvas = t->Owner().GetComponent<Canvas>())
            order = canvas->sortingOrder();
    }
    return order;
}

}  // namespace

// A dialog or an ad over a button takes the click, so the keys that stand for the click
// (Escape, Enter, the pad's A) stop there too: the game is not paused, nor an intro skipped,
// behind a question the player has to answer.
bool PressScreenBack(World& world) {
    std::vector<Button*> buttons;
    world.FindObjectsOfType(buttons);
    Button* top = nullptr;
    int topOrder = 0;
    for (Button* b : buttons) {
        if (!b->IsOperable() || b->gameObject().IsDestroyPending() || !IsBackButton(*b)) continue;
        if (!PlayerActions::IsWithinReach(*b)) continue;
        const int order = DrawOrder(b->gameObject());
        // Later in the hierarchy draws over earlier on the same canvas order.
        if (!top || order >= topOrder) {
            top = b;
            topOrder = order;
        }
    }
    return top && PlayerActions::Press(*top);
}

bool SkipWhatIsOnShow(World& world) {
    if (world.time().timeScale == 0.0f) return false;
    std::vector<Button*> buttons;
    world.FindObjectsOfType(buttons);
    for (Button* b : buttons) {
        if (!b->IsOperable() || b->gameObject().IsDestroyPending() || !Skips(*b)) continue;
        return PlayerActions::IsWithinReach(*b) && static_cast<bool>(PlayerActions::Press(*b));
    }
    return false;
}

bool PressBack(World& world) {
    return SkipWhatIsOnShow(world) || PressScreenBack(world) || PressPauseOrResume(world);
}

bool PauseADrive(World& world) {
    const PlayerInput* input = PlayerInput::Of(world);
    if (!input || !input->CanPlayerDrive(world)) return false;
    return PressPauseOrResume(world);
}

void BindWindowKeys(WindowOptions& options, World& world) {
    World* w = &world;
    options.onBack = [w] { PressBack(*w); };
    options.onSkip = [w] { return SkipWhatIsOnShow(*w); };
    options.onControlsLost = [w] { PauseADrive(*w); };
}

bool PressPauseOrResume(World& world) {
    std::vector<Button*> buttons;
    world.FindObjectsOfType(buttons);
    Button* pause = nullptr;
    Button* resume = nullptr;
    for (Button* b : buttons) {
        if (!b->IsOperable() || b->gameObject().IsDestroyPending()) continue;
        const bool* asked = PauseAsked(*b);
        if (!asked) continue;
        if (*asked && !pause) pause = b;
        if (!*asked && !resume) resume = b;
    }
    // A scene that shows both at once (resume beside a pause button) is paused when time stands.
    Button* press = resume && (!pause || world.time().timeScale == 0.0f) ? resume : pause;
    return press && PlayerActions::IsWithinReach(*press) && PlayerActions::Press(*press);
}

}  // namespace cardrive::app
