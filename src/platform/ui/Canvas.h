#pragma once

#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/data/TypeRegistry.h"
#include "platform/ui/Screen.h"

namespace cardrive::platform {

// The root of a screen-space interface layer. Its children are laid out in canvas units; the
// canvas scales them so that the reference resolution fills the screen, matching width,
// height or a blend of both; or, with "expand", by the smaller of the two ratios, so that the
// whole reference resolution stays on a screen of any shape and only grows on its long side.
// World units below a canvas equal screen pixels.
// Data fields: "referenceResolution", "matchWidthOrHeight" (0 width .. 1 height), "expand",
// "sortingOrder".
class Canvas : public Component {
  public:
    static void Reflect(TypeBuilder<Canvas>& type);

    const glm::vec2& referenceResolution() const { return _referenceResolution; }
    void SetReferenceResolution(const glm::vec2& resolution);
    float matchWidthOrHeight() const { return _matchWidthOrHeight; }
    void SetMatchWidthOrHeight(float match);
    bool expand() const { return _expand; }
    void SetExpand(bool expand) { _expand = expand; }
    int sortingOrder() const { return _sortingOrder; }
    void SetSortingOrder(int order) { _sortingOrder = order; }

    // Pixels per canvas unit for a screen of this size.
    float ScaleFactor(const ScreenSize& screen) const;
    // The canvas's own size in canvas units.
    glm::vec2 Size(const ScreenSize& screen) const;
    // Places the canvas object over the screen: centred, scaled by the scale factor.
    void FitToScreen(const ScreenSize& screen);

    void Awake() override;

  private:
    // Joins (and leaves) the UI system's list of canvases.
    void JoinFrameLists() override;
    void LeaveFrameLists() override;
    RegistrySlot _canvasSlot;
    glm::vec2 _referenceResolution{2960.0f, 1440.0f};
    float _matchWidthOrHeight = 0.0f;
    bool _expand = false;
    int _sortingOrder = 0;
};

}  // namespace cardrive::platform
