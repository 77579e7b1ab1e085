#include "BackKey.h"

#include <variant>
#include <vector>

#include "career/CameraSweepEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/data/References.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/PlayerActions.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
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

// Whether a click at the button's middle would press it. A dialog or an ad over it takes that
// click, so the keys that stand for the click (Escape, Enter, the pad's A) stop there too:
// the game is not paused, nor an intro skipped, behind a question the player has to answer.
bool WithinReach(World& world, Button& button) {
    const auto* rect = button.gameObject().GetComponent<RectTransform>();
    if (!rect) return true;
    UiSystem& ui = UiSystem::Of(world);
    ui.UpdateLayout(world);
    const glm::vec3 middle = rect->WorldPointAt({0.5f, 0.5f});
    return ui.HitTest(world, {middle.x, middle.y}) == &button;
}

}  // namespace

bool SkipWhatIsOnShow(World& world) {
    if (world.time().timeScale == 0.0f) return false;
    std::vector<Button*> buttons;
    world.FindObjectsOfType(buttons);
    for (Button* b : buttons) {
        if (!b->IsOperable() || b->gameObject().IsDestroyPending() || !Skips(*b)) continue;
        return WithinReach(world, *b) && static_cast<bool>(PlayerActions::Press(*b));
    }
    return false;
}

bool PressBack(World& world) {
    return SkipWhatIsOnShow(world) || PressPauseOrResume(world);
}

void BindWindowKeys(WindowOptions& options, World& world) {
    World* w = &world;
    options.onBack = [w] { PressBack(*w); };
    options.onSkip = [w] { return SkipWhatIsOnShow(*w); };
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
    return press && WithinReach(world, *press) && PlayerActions::Press(*press);
}

}  // namespace cardrive::app
