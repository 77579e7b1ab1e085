#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "UiTestScene.h"
#include "platform/ui/LayoutGroup.h"

namespace cardrive::platform {
namespace {

using testing::UiScene;

// Children's upper-left corners in the group's local space.
glm::vec2 TopLeft(const RectTransform& rect) {
    const glm::vec2 local = glm::vec2(rect.transform().LocalPosition());
    return {local.x - rect.Size().x * rect.pivot().x,
            local.y + rect.Size().y * (1.0f - rect.pivot().y)};
}

TEST(LayoutGroupTest, HorizontalPlacesAppendedChildAfterTheExistingOnes) {
    UiScene scene;
    RectTransform* strip = scene.AddRect("Strip", {0, 0}, {1000, 100});
    auto* group = strip->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->SetSpacing(10.0f);
    group->SetPadding({5, 0, 2, 0});
    for (const char* name : {"A", "B", "C"})
        scene.AddRect(name, {0, 0}, {50, 40}, &strip->gameObject());
    group->Arrange();
    RectTransform* d = scene.AddRect("D", {0, 0}, {80, 40}, &strip->gameObject());
    scene.world.RunFrame(1.0f / 60.0f);  // the UI system arranges during the frame

    const float left = -500.0f + 5.0f;
    const float top = 50.0f - 2.0f;
    const char* names[] = {"A", "B", "C", "D"};
    const float expectedX[] = {left, left + 60, left + 120, left + 180};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(names[i]);
        auto* rect = strip->gameObject().FindChild(names[i])->GetComponent<RectTransform>();
        EXPECT_FLOAT_EQ(TopLeft(*rect).x, expectedX[i]);
        EXPECT_FLOAT_EQ(TopLeft(*rect).y, top);
    }
    EXPECT_FLOAT_EQ(group->ContentSize().x, 5.0f + 50 * 3 + 80 + 30);
    EXPECT_EQ(d->transform().SiblingIndex(), 3);
}

TEST(LayoutGroupTest, VerticalStacksDownAndSkipsInactiveChildren) {
    UiScene scene;
    RectTransform* list = scene.AddRect("List", {0, 0}, {200, 600});
    auto* group = list->gameObject().AddComponent<VerticalLayoutGroup>();
    group->SetSpacing(4.0f);
    RectTransform* a = scene.AddRect("A", {0, 0}, {200, 30}, &list->gameObject());
    RectTransform* hidden = scene.AddRect("Hidden", {0, 0}, {200, 30}, &list->gameObject());
    RectTransform* b = scene.AddRect("B", {0, 0}, {200, 50}, &list->gameObject());
    hidden->gameObject().SetActive(false);
    group->Arrange();
    EXPECT_FLOAT_EQ(TopLeft(*a).y, 300.0f);
    EXPECT_FLOAT_EQ(TopLeft(*b).y, 300.0f - 30 - 4);
}

TEST(LayoutGroupTest, GridFillsRowsThenWraps) {
    UiScene scene;
    RectTransform* panel = scene.AddRect("Panel", {0, 0}, {330, 400});
    auto* grid = panel->gameObject().AddComponent<GridLayoutGroup>();
    grid->SetCellSize({100, 60});
    grid->SetSpacing({10, 5});  // three 100-wide cells with two gaps fit in 330
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 4; ++i)
        cells.push_back(scene.AddRect("Cell", {0, 0}, {1, 1}, &panel->gameObject()));
    grid->Arrange();
    const glm::vec2 origin{-165.0f, 200.0f};
    const glm::vec2 expected[] = {origin, origin + glm::vec2(110, 0), origin + glm::vec2(220, 0),
                                  origin + glm::vec2(0, -65)};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[static_cast<std::size_t>(i)]->Size(), glm::vec2(100, 60));
        EXPECT_FLOAT_EQ(TopLeft(*cells[static_cast<std::size_t>(i)]).x, expected[i].x);
        EXPECT_FLOAT_EQ(TopLeft(*cells[static_cast<std::size_t>(i)]).y, expected[i].y);
    }
}

TEST(CanvasTest, ScalesTheReferenceWidthToTheScreenAndKeepsAnchorsOnResize) {
    UiScene scene;  // 1480 wide: half the 2960 reference
    EXPECT_FLOAT_EQ(scene.canvas->ScaleFactor(UiSystem::Of(scene.world).screen()), 0.5f);
    RectTransform* corner = scene.AddRect("Corner", {0, 0}, {100, 100});
    corner->SetAnchors({1, 1}, {1, 1});
    corner->SetPivot({1, 1});
    corner->SetAnchoredPosition({-10, -10});
    scene.world.RunFrame(1.0f / 60.0f);
    // Upper right corner of the screen, 10 canvas units (5 pixels) in.
    glm::vec3 upperRight = corner->WorldPointAt({1, 1});
    EXPECT_NEAR(upperRight.x, 1480.0f - 5.0f, 1e-3);
    EXPECT_NEAR(upperRight.y, 720.0f - 5.0f, 1e-3);

    UiSystem::Of(scene.world).SetScreenSize(scene.world, 2960, 1000);
    upperRight = corner->WorldPointAt({1, 1});
    EXPECT_NEAR(upperRight.x, 2960.0f - 10.0f, 1e-3);
    EXPECT_NEAR(upperRight.y, 1000.0f - 10.0f, 1e-3);
    EXPECT_NEAR(corner->anchoredPosition().x, -10.0f, 1e-4);
}

// A centred row stays in the middle of its group for any number of children, and a row wider
// than the group starts at its left edge rather than off it.
TEST(LayoutGroupTest, ACentredRowSitsInTheMiddleOfItsGroup) {
    struct Case {
        int children;
        float firstLeft;  // the first child's left edge, in the group's local space
    };
    for (const Case& c : {Case{1, -50.0f}, Case{2, -105.0f}, Case{3, -160.0f}, Case{12, -500.0f}}) {
        SCOPED_TRACE(c.children);
        UiScene scene;
        RectTransform* strip = scene.AddRect("Strip", {0, 0}, {1000, 100});
        auto* group = strip->gameObject().AddComponent<HorizontalLayoutGroup>();
        group->SetSpacing(10.0f);
        group->SetCenter(true);
        std::vector<RectTransform*> row;
        for (int i = 0; i < c.children; ++i)
            row.push_back(
                scene.AddRect("C" + std::to_string(i), {0, 0}, {100, 40}, &strip->gameObject()));
        scene.world.RunFrame(1.0f / 60.0f);
        EXPECT_NEAR(TopLeft(*row.front()).x, c.firstLeft, 1e-3);
        if (c.children <= 9) {
            // As far from the right edge as the first is from the left.
            EXPECT_NEAR(TopLeft(*row.back()).x + 100.0f, -c.firstLeft, 1e-3);
        }
    }
}

// A window of any shape keeps the whole reference resolution on screen when the canvas expands:
// a wide, short window would otherwise push a width-matched interface off its top and bottom.
TEST(CanvasTest, AnExpandingCanvasKeepsTheReferenceInsideScreensOfEveryShape) {
    struct Shape {
        int width, height;
        float scale;  // pixels per canvas unit for a 2960x1440 reference
    };
    const Shape shapes[] = {
        {1480, 720, 0.5f},     // the reference's own shape
        {1280, 720, 0.4324f},  // narrower: the width decides, as when matching the width
        {960, 540, 0.3243f},   // the smallest window
        {1024, 768, 0.3459f},  // nearly square
        {2560, 1080, 0.75f},   // wider: the height decides
        {1600, 540, 0.375f},   // very wide and short
    };
    for (const Shape& s : shapes) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        UiScene scene;
        scene.canvas->SetExpand(true);
        RectTransform* corner = scene.AddRect("Corner", {0, 0}, {100, 100});
        corner->SetAnchors({1, 1}, {1, 1});
        corner->SetPivot({1, 1});
        RectTransform* middle = scene.AddRect("Middle", {0, 0}, {2960, 1440});
        UiSystem::Of(scene.world).SetScreenSize(scene.world, s.width, s.height);
        scene.world.RunFrame(1.0f / 60.0f);
        EXPECT_NEAR(scene.canvas->ScaleFactor(UiSystem::Of(scene.world).screen()), s.scale, 1e-3);
        // The reference rect, centred, lies inside the screen, touching it on one side.
        const glm::vec3 low = middle->WorldPointAt({0, 0});
        const glm::vec3 high = middle->WorldPointAt({1, 1});
        EXPECT_GE(low.x, -1e-2);
        EXPECT_GE(low.y, -1e-2);
        EXPECT_LE(high.x, s.width + 1e-2);
        EXPECT_LE(high.y, s.height + 1e-2);
        EXPECT_TRUE(std::abs(high.x - low.x - s.width) < 0.5f ||
                    std::abs(high.y - low.y - s.height) < 0.5f);
        // Corner anchors still follow the screen's own corners.
        const glm::vec3 upperRight = corner->WorldPointAt({1, 1});
        EXPECT_NEAR(upperRight.x, s.width, 1e-2);
        EXPECT_NEAR(upperRight.y, s.height, 1e-2);
    }
}

}  // namespace
}  // namespace cardrive::platform
