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
    return world.RequireSystem<UiSystem>("UiSystem");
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
    std::vector<Canvas*>& roots = _rootCanvases;
    roots.clear();
    for (Canvas* canvas : _canvases.InHierarchyOrder(world)) {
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

// Depth first, in drawing order: a later widget is drawn over an earlier one. `scratch` holds
// one object's widgets at a time, so a hit test reuses it rather than allocating per object.
void CollectHits(GameObject& object, const glm::vec2& point, std::vector<Selectable*>& hits,
                 std::vector<Selectable*>& scratch) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        scratch.clear();
        object.GetComponents(scratch);
        for (Selectable* s : scratch) {
            if (s->IsOperable() && rect->ContainsWorldPoint(point)) hits.push_back(s);
        }
    }
    for (Transform* child : object.transform().Children())
        CollectHits(child->Owner(), point, hits, scratch);
}

}  // namespace

void UiSystem::UpdateLayout(World& world) {
    for (Canvas* canvas : RootCanvases(world)) {
        canvas->FitToScreen(_screen);
        LayoutTree(canvas->gameObject());
    }
}

// The window's pointer routing hit-tests on every move of the mouse, so the lists are members
// reused from one test to the next.
const std::vector<Selectable*>& UiSystem::CollectHitsTopmostFirst(World& world,
                                                                  const glm::vec2& screenPoint) {
    UpdateLayout(world);
    _hits.clear();
    for (Canvas* canvas : RootCanvases(world))
        CollectHits(canvas->gameObject(), screenPoint, _hits, _scratch);
    std::reverse(_hits.begin(), _hits.end());
    return _hits;
}

std::vector<Selectable*> UiSystem::HitTestAll(World& world, const glm::vec2& screenPoint) {
    return CollectHitsTopmostFirst(world, screenPoint);
}

Selectable* UiSystem::HitTest(World& world, const glm::vec2& screenPoint) {
    const auto& hits = CollectHitsTopmostFirst(world, screenPoint);
    return hits.empty() ? nullptr : hits.front();
}

}  // namespace cardrive::platform
