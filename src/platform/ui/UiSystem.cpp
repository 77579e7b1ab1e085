#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <string>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

namespace cardrive::platform {

UiSystem& UiSystem::Of(World& world) {
    if (auto* system = world.GetSystem<UiSystem>()) return *system;
    return *static_cast<UiSystem*>(world.AddSystem(std::make_unique<UiSystem>()));
}

void UiSystem::SetScreenSize(World& world, int width, int height) {
    if (width <= 0 || height <= 0) {
        Log::Warning("screen size " + std::to_string(width) + "x" + std::to_string(height) +
                     " refused; keeping " + std::to_string(_screen.width) + "x" +
                     std::to_string(_screen.height));
        return;
    }
    _screen = {width, height};
    UpdateLayout(world);
}

const std::vector<Canvas*>& UiSystem::RootCanvases(World& world) {
    _allCanvases.clear();
    world.FindObjectsOfType(_allCanvases);
    std::vector<Canvas*>& roots = _rootCanvases;
    roots.clear();
    for (Canvas* canvas : _allCanvases) {
        if (!canvas->enabled()) continue;
        const Transform* parent = canvas->transform().Parent();
        if (parent && parent->Owner().GetComponentInParent<Canvas>()) continue;
        roots.push_back(canvas);
    }
    // Stable, in place: std::stable_sort takes a temporary buffer from the heap on every call,
    // and there are only a handful of root canvases.
    for (std::size_t i = 1; i < roots.size(); ++i) {
        Canvas* canvas = roots[i];
        std::size_t j = i;
        for (; j > 0 && roots[j - 1]->sortingOrder() > canvas->sortingOrder(); --j)
            roots[j] = roots[j - 1];
        roots[j] = canvas;
    }
    return roots;
}

namespace {

void LayoutTree(GameObject& object) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) rect->Relayout();
    if (auto* group = object.GetComponent<LayoutGroup>(); group && group->enabled())
        group->Arrange();
    for (Transform* child : object.transform().Children()) LayoutTree(child->Owner());
}

// Depth first, in drawing order: a later widget is drawn over an earlier one.
void CollectHits(GameObject& object, const glm::vec2& point, std::vector<Selectable*>& hits) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        std::vector<Selectable*> selectables;
        object.GetComponents(selectables);
        for (Selectable* s : selectables) {
            if (s->IsOperable() && rect->ContainsWorldPoint(point)) hits.push_back(s);
        }
    }
    for (Transform* child : object.transform().Children()) CollectHits(child->Owner(), point, hits);
}

}  // namespace

void UiSystem::UpdateLayout(World& world) {
    for (Canvas* canvas : RootCanvases(world)) {
        canvas->FitToScreen(_screen);
        LayoutTree(canvas->gameObject());
    }
}

std::vector<Selectable*> UiSystem::HitTestAll(World& world, const glm::vec2& screenPoint) {
    UpdateLayout(world);
    std::vector<Selectable*> hits;
    const std::vector<Canvas*> canvases = RootCanvases(world);
    for (Canvas* canvas : canvases) CollectHits(canvas->gameObject(), screenPoint, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

Selectable* UiSystem::HitTest(World& world, const glm::vec2& screenPoint) {
    auto hits = HitTestAll(world, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace cardrive::platform
