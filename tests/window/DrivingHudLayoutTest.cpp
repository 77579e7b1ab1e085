// The money display of each driving scene (coin and amount on their plate, as in the garage) and
// the city's speed, at the common window sizes and the shapes a player can drag the window to:
// on the screen, clear of everything else the hud shows (the city's minimap, the pause column,
// the mission clock, the drift counter) and of the on-screen pedals, and an eight-digit balance
// fits its box.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayoutFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenControls.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/UiLayoutCheck.h"
#include "shell/MoneyService.h"

namespace cardrive::platform::testing {
namespace {

struct Box {
    glm::vec2 lo, hi;
    bool Overlaps(const Box& o) const {
        return lo.x < o.hi.x && o.lo.x < hi.x && lo.y < o.hi.y && o.lo.y < hi.y;
    }
    bool Contains(const Box& o) const {
        return o.lo.x >= lo.x - 0.5f && o.lo.y >= lo.y - 0.5f && o.hi.x <= hi.x + 0.5f &&
               o.hi.y <= hi.y + 0.5f;
    }
    float Area() const { return (hi.x - lo.x) * (hi.y - lo.y); }
};

Box BoxOf(const GameObject& object) {
    const auto corners = object.GetComponent<RectTransform>()->WorldCorners();
    Box b{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const auto& c : corners) {
        b.lo = glm::min(b.lo, glm::vec2(c));
        b.hi = glm::max(b.hi, glm::vec2(c));
    }
    return b;
}

bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (&t->Owner() == &ancestor) return true;
    }
    return false;
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->Owner().name() + "/" + path;
    return path;
}

class DrivingHudLayoutTest : public LayoutFixture<SceneAtSize> {
  protected:
    void SetUp() override {
        StartGame(GetParam().width, GetParam().height, GameEngine::Options{}.adTimings.cacheDelay);
    }
    void Show(const char* path) {
        if (GameObject* object = _game->world().Find(path)) object->SetActive(true);
    }
};

TEST_P(DrivingHudLayoutTest, TheMoneyAndTheSpeedAreOnScreenClearOfTheRestAndALargeSumFits) {
    World& world = _game->world();
    ASSERT_TRUE(_game->scenes().LoadSceneNow(GetParam().scene));
    // Until the scene's car has come and its loading overlay is gone, and in the career until
    // the mission's clock shows, however slow the machine.
    const bool career = std::string(GetParam().scene) == "Carier";
    auto ready = [&] {
        GameObject* overlay = world.Find("Canvas/LoadingOverlay");
        GameObject* clock = world.Find("Carier0_0/Hud/ClockPanel");
        return !(overlay && overlay->activeSelf()) &&
               (!career || (clock && clock->ActiveInHierarchy()));
    };
    ASSERT_TRUE(LoadUntil(ready)) << "the scene never finished loading";
    LoadingFrames(10);
    // Shown during play: the mission's clock (the sweep before it skipped) and the drift counter.
    if (GameObject* skip = world.Find("Canvas/SkipButton"); skip && skip->ActiveInHierarchy())
        skip->GetComponent<Button>()->Press();
    Show("DrivingHud/CounterPanel");
    auto* wallet = world.FindObjectOfType<MoneyService>();
    ASSERT_NE(wallet, nullptr);
    wallet->AddMoney(99999999 - wallet->Balance());
    LoadingFrames(3);
    UiSystem::Of(world).UpdateLayout(world);

    const Box screen{{0.0f, 0.0f},
                     {static_cast<float>(GetParam().width), static_cast<float>(GetParam().height)}};
    GameObject* money = world.Find("Canvas/MoneyPanel");
    ASSERT_TRUE(money && money->ActiveInHierarchy()) << "no money display";
    // The plates hold what they frame: the coin and the amount, the mission's clock and stars.
    for (const char* path : {"Canvas/MoneyPanel", "Carier0_0/Hud/ClockPanel"}) {
        GameObject* plate = world.Find(path);
        if (!plate) continue;  // the city has no mission clock
        int parts = 0;
        for (const Transform* child : plate->transform().Children()) {
            ++parts;
            EXPECT_TRUE(BoxOf(*plate).Contains(BoxOf(child->Owner())))
                << PathOf(child->Owner()) << " sticks out of its plate";
        }
        EXPECT_GE(parts, 2) << path;
    }
    EXPECT_EQ(world.Find("Canvas/MoneyPanel/Money")->GetComponent<Text>()->text(), "99,999,999");

    // The on-screen pedals and steering, laid out for this window (they are drawn in pixels from
    // the top, the interface from the bottom).
    OnScreenControls pads;
    pads.Layout(screen.hi.x, screen.hi.y);
    std::vector<std::pair<const char*, Box>> padBoxes;
    for (int p = 0; p < OnScreenControls::kPadCount; ++p) {
        const auto& r = pads.pad(static_cast<OnScreenControls::Pad>(p));
        padBoxes.push_back(
            {OnScreenControls::Label(static_cast<OnScreenControls::Pad>(p)),
             Box{{r.min.x, screen.hi.y - r.max.y}, {r.max.x, screen.hi.y - r.min.y}}});
    }

    // Each plate read while driving against everything else drawn: images, texts and controls,
    // but not the full-screen layers (the canvases themselves, covers) nor the plate's own parts.
    std::vector<RectTransform*> rects;
    world.FindObjectsOfType(rects);
    for (const char* path : {"Canvas/MoneyPanel", "DrivingHud/SpeedPanel"}) {
        GameObject* plate = world.Find(path);
        if (!plate) continue;  // the career has no speed panel
        SCOPED_TRACE(path);
        const Box box = BoxOf(*plate);
        EXPECT_TRUE(screen.Contains(box)) << "it leaves the screen";
        int checked = 0;
        for (RectTransform* rect : rects) {
            GameObject& other = rect->gameObject();
            if (!other.ActiveInHierarchy() || IsWithin(other, *plate) || IsWithin(*plate, other))
                continue;
            if (!other.GetComponent<Image>() && !other.GetComponent<Text>() &&
                !other.GetComponent<Selectable>())
                continue;
            const Box otherBox = BoxOf(other);
            if (otherBox.Area() >= 0.5f * screen.Area() || otherBox.Area() <= 0.0f) continue;
            ++checked;
            EXPECT_FALSE(box.Overlaps(otherBox)) << "it overlaps " << PathOf(other);
        }
        EXPECT_GT(checked, 3) << "the hud was not laid out";
        for (const auto& [label, padBox] : padBoxes)
            EXPECT_FALSE(box.Overlaps(padBox)) << "it lies under the on-screen " << label;
    }

    for (const std::string& problem : FindLayoutProblems(world, *_font)) {
        if (problem.find("MoneyPanel") != std::string::npos ||
            problem.find("SpeedPanel") != std::string::npos)
            ADD_FAILURE() << problem;
    }
}

INSTANTIATE_TEST_SUITE_P(DrivingScenes, DrivingHudLayoutTest,
                         ::testing::ValuesIn(AtEveryWindowShape({"City", "Carier"})), CaseName);

}  // namespace
}  // namespace cardrive::platform::testing
