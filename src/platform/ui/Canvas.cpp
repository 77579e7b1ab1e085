/*
 * Keeps a canvas object laid over the screen, so that layout below it can work in reference units.
 * ScaleFactor is the one place where the ratio is worked out, and both Size and FitToScreen build
 * on it. Awake repairs the authored fields before the first fit, because the scale is divided by
 * and taken from them.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform {

void Canvas::Reflect(TypeBuilder<Canvas>& type) {
    type.Field("referenceResolution", &Canvas::_referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::_matchWidthOrHeight)
        .Field("expand", &Canvas::_expand)
        .Field("sortingOrder", &Canvas::_sortingOrder);
}

// Both sides must be positive, as ScaleFactor divides by them and takes logarithms. The object
// keeps its present scale until FitToScreen next runs.
void Canvas::SetReferenceResolution(const glm::vec2& resolution) {
    _referenceResolution = resolution;
}

void Canvas::SetMatchWidthOrHeight(float match) {
    _matchWidthOrHeight = std::isnan(match) ? 0.0f : std::clamp(match, 0.0f, 1.0f);
}

float Canvas::ScaleFactor(const ScreenSize& screen) const {
    if (screen.width <= 0 || screen.height <= 0) return 1.0f;
    // Blended in log space so that half-way between width and height is a geometric mean.
    const float w = static_cast<float>(screen.width) / _referenceResolution.x;
    const float h = static_cast<float>(screen.height) / _referenceResolution.y;
    // With a 2960x1440 reference and a 1480x1440 screen, w is 0.5 and h is 1: expand gives 0.5,
    // while a match of 0.5 gives about 0.707.
    if (_expand) return std::min(w, h);
    const float m = std::clamp(_matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(std::log2(w) * (1.0f - m) + std::log2(h) * m);
}

glm::vec2 Canvas::Size(const ScreenSize& screen) const {
    const float scale = ScaleFactor(screen);
    return {static_cast<float>(screen.width) / scale, static_cast<float>(screen.height) / scale};
}

void Canvas::FitToScreen(const ScreenSize& screen) {
    const float scale = ScaleFactor(screen);
    Transform& t = transform();
    // The position is in world space but rotation and scale are local, so the fit relies on no
    // parent rotating or scaling the canvas.
    t.SetPosition(
        {static_cast<float>(screen.width) * 0.5f, static_cast<float>(screen.height) * 0.5f, 0.0f});
    t.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    t.SetLocalScale({scale, scale, 1.0f});
}

void Canvas::Awake() {
    if (_referenceResolution.x <= 0.0f || _referenceResolution.y <= 0.0f) {
        Log::Warning("Canvas on '" + gameObject().name() +
                     "': referenceResolution must be positive; using 2960x1440");
        _referenceResolution = {2960.0f, 1440.0f};
    }
    // Loading fills the field without going through the setter, so the range and NaN check is
    // applied here.
    SetMatchWidthOrHeight(_matchWidthOrHeight);
    FitToScreen(UiSystem::Of(world()).screen());
}

void Canvas::JoinFrameLists() {
    if (auto* ui = world().GetSystem<UiSystem>()) ui->canvases().Join(this, _canvasSlot);
}

void Canvas::LeaveFrameLists() {
    if (auto* ui = world().GetSystem<UiSystem>()) ui->canvases().Leave(_canvasSlot);
}

}  // namespace cardrive::platform
