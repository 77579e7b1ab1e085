#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Event.h"
#include "platform/core/FrameSystem.h"
#include "platform/ui/Screen.h"

namespace cardrive::platform {

class World;
class Canvas;
class BoxCollider2D;
class Selectable;
class GameObject;

// The UI's part of the frame: the screen size, the layout pass and hit testing. One per world,
// composed with the engine; Of() only looks it up and names it when it is missing.
class UiSystem : public FrameSystem {
  public:
    static UiSystem& Of(World& world);

    const ScreenSize& screen() const { return _screen; }
    glm::vec2 ScreenSizeF() const {
        return {static_cast<float>(_screen.width), static_cast<float>(_screen.height)};
    }
    // The window back end sets this on start and on every resize; non-positive sizes are refused.
    void SetScreenSize(World& world, int width, int height);

    // Fits root canvases to the screen, arranges layout groups and keeps anchored positions.
    void UpdateLayout(World& world);

    // Active, enabled and interactable widgets whose rect holds the screen point, topmost
    // first (higher canvas sorting order, then later in the hierarchy).
    std::vector<Selectable*> HitTestAll(World& world, const glm::vec2& screenPoint);
    Selectable* HitTest(World& world, const glm::vec2& screenPoint);

    // Root canvases in drawing order (lowest sorting order first, then hierarchy order). The
    // list is reused by the next call, so the frame's layout pass allocates nothing once warm.
    const std::vector<Canvas*>& RootCanvases(World& world);
    // The canvases enabled on active objects: they join and leave as they are enabled and
    // disabled, so no frame walks the world for them.
    ComponentRegistry<Canvas>& canvases() { return _canvases; }
    // The 2D colliders enabled on active objects, for ray casts (the prize strip casts every
    // physics step).
    ComponentRegistry<BoxCollider2D>& colliders2D() { return _colliders2D; }

    void Render(World& world) override { UpdateLayout(world); }

    // Raised by every press of an operable button, before the button's own bindings and
    // listeners run: what every press does alike (its click) is done once, for every screen.
    Event<> onButtonPressed;

  private:
    const std::vector<Selectable*>& CollectHitsTopmostFirst(World& world,
                                                            const glm::vec2& screenPoint);

    ScreenSize _screen;
    ComponentRegistry<Canvas> _canvases;
    ComponentRegistry<BoxCollider2D> _colliders2D;
    std::vector<Canvas*> _rootCanvases;
    std::vector<Selectable*> _hits;
    std::vector<Selectable*> _scratch;
};

}  // namespace cardrive::platform
