#include <gtest/gtest.h>

#include "UiTestScene.h"
#include "platform/ui/BoxCollider2D.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/Physics2D.h"

namespace cardrive::platform {
namespace {

// A strip of five 200x200 slots across the screen centre, each with a collider of its size,
// laid out by a horizontal group, as the prize case builds it.
struct SlotStrip : ::testing::Test {
    testing::UiScene scene;
    RectTransform* strip = nullptr;
    std::vector<GameObject*> slots;

    void SetUp() override {
        strip = scene.AddRect("Strip", {0, 0}, {1000, 200});
        strip->gameObject().AddComponent<HorizontalLayoutGroup>();
        for (int i = 0; i < 5; ++i) {
            RectTransform* slot =
                scene.AddRect("Slot" + std::to_string(i), {0, 0}, {200, 200}, &strip->gameObject());
            slot->gameObject().AddComponent<BoxCollider2D>()->SetSize({200, 200});
            slots.push_back(&slot->gameObject());
        }
        scene.world.RunFrame(1.0f / 60.0f);
    }

    GameObject* HitStraightUpFromCentre() {
        RaycastHit2D hit = Physics2D::Raycast(scene.world, scene.ScreenCenter(), {0, 1});
        return hit ? &hit.collider->gameObject() : nullptr;
    }
};

TEST_F(SlotStrip, RayFromTheScreenCentreFindsTheSlotOnTheLine) {
    EXPECT_EQ(HitStraightUpFromCentre(), slots[2]);
    // Slide the strip left by 150 canvas units (75 pixels): the next slot now covers the line.
    strip->transform().Translate({-75.0f, 0.0f, 0.0f});
    EXPECT_EQ(HitStraightUpFromCentre(), slots[3]);
}

TEST_F(SlotStrip, RayFindsNothingWhenNoSlotIsOnTheLine) {
    strip->transform().Translate({-2000.0f, 0.0f, 0.0f});  // strip run out past the marker
    EXPECT_EQ(HitStraightUpFromCentre(), nullptr);
    strip->transform().Translate({2000.0f, -500.0f, 0.0f});  // below the origin, ray goes up
    EXPECT_EQ(HitStraightUpFromCentre(), nullptr);
}

TEST_F(SlotStrip, RaySkipsInactiveAndDisabledCollidersAndTakesTheNearest) {
    slots[2]->SetActive(false);
    EXPECT_EQ(HitStraightUpFromCentre(), nullptr);
    slots[2]->SetActive(true);
    slots[2]->GetComponent<BoxCollider2D>()->SetEnabled(false);
    EXPECT_EQ(HitStraightUpFromCentre(), nullptr);
    slots[2]->GetComponent<BoxCollider2D>()->SetEnabled(true);

    // Two colliders above the origin: the nearer one is hit, at its lower edge.
    RectTransform* far = scene.AddRect("Far", {0, 500}, {100, 100});
    far->gameObject().AddComponent<BoxCollider2D>()->SetSize({100, 100});
    RectTransform* near = scene.AddRect("Near", {0, 300}, {100, 100});
    near->gameObject().AddComponent<BoxCollider2D>()->SetSize({100, 100});
    strip->gameObject().SetActive(false);
    RaycastHit2D hit = Physics2D::Raycast(scene.world, scene.ScreenCenter(), {0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->gameObject(), &near->gameObject());
    EXPECT_NEAR(hit.distance, (300.0f - 50.0f) * 0.5f, 1e-3);  // canvas units are half pixels
    EXPECT_FALSE(Physics2D::Raycast(scene.world, scene.ScreenCenter(), {0, 1}, 100.0f));
}

}  // namespace
}  // namespace cardrive::platform
