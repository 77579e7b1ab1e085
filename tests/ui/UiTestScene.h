#pragma once

#include <string>

#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"
#include "support/TestSystems.h"

namespace cardrive::platform::testing {

// A world with one screen-space canvas on a 1480x720 screen (half the reference width, so one
// canvas unit is half a pixel), and helpers to add rect objects under it.
struct UiScene {
    cardrive::testing::ViewWorld world;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;

    UiScene() {
        UiSystem::Of(world).SetScreenSize(world, 1480, 720);
        canvasObject = world.CreateGameObject("Canvas");
        canvas = canvasObject->AddComponent<Canvas>();
        canvasObject->AddComponent<RectTransform>();
    }

    // A rect of `size` canvas units whose pivot sits `position` from its parent's centre.
    RectTransform* AddRect(const std::string& name, glm::vec2 position, glm::vec2 size,
                           GameObject* parent = nullptr) {
        GameObject* object =
            world.CreateGameObject(name, &(parent ? parent : canvasObject)->transform());
        auto* rect = object->AddComponent<RectTransform>();
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
        return rect;
    }

    glm::vec2 ScreenCenter() const {
        return UiSystem::Of(const_cast<cardrive::testing::ViewWorld&>(world)).screen().Center();
    }
};

}  // namespace cardrive::platform::testing
