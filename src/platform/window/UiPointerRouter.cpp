/*
 * Turns pointer presses, moves and releases into widget actions, remembering between calls which
 * widget is held. PointerDown hit tests the point and stores the widget; PointerMove drags a held
 * slider or picker and otherwise refreshes the hover; PointerUp clears the hold and decides
 * whether the press became a click. Clicks, list choices and slider values go through
 * PlayerActions, while a drag in a picker goes straight to its PickAt.
 */
#include "platform/window/UiPointerRouter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/PlayerActions.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform {

namespace {

// The axis-aligned screen bounds of a widget's rect.
std::pair<glm::vec2, glm::vec2> Bounds(const Component& widget) {
    auto* rect = widget.gameObject().GetComponent<RectTransform>();
    // Without a RectTransform the bounds shrink to a single point, so a list hung from such a
    // widget has options of zero height.
    if (!rect) {
        const glm::vec2 p(widget.transform().Position());
        return {p, p};
    }
    const auto corners = rect->WorldCorners();
    glm::vec2 lo(corners[0]), hi(corners[0]);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c));
        hi = glm::max(hi, glm::vec2(c));
    }
    return {lo, hi};
}

// A refused action, such as a press on a widget that cannot take it, only leaves a debug line with
// the reason; the pointer carries on.
void Report(const PlayerActionResult& result) {
    if (!result) Log::Debug("pointer: " + result.reason);
}

}  // namespace

Selectable* UiPointerRouter::Pressed() const {
    return _pressed.Get();
}
Selectable* UiPointerRouter::Hovered() const {
    return _hovered.Get();
}
Dropdown* UiPointerRouter::OpenDropdown() const {
    return _openDropdown.Get();
}
ColorPicker* UiPointerRouter::OpenColorPicker() const {
    return _openPicker.Get();
}

// Options are as tall as the dropdown itself. With the dropdown at y 200..240 and three options,
// 200 - 120 = 80 fits, so option 0 spans 160..200 and option 1 120..160. At y 100..140 the list
// would reach -20, so it goes above and option 0 spans 140..180.
std::pair<glm::vec2, glm::vec2> UiPointerRouter::OptionRect(const Dropdown& dropdown, int index) {
    const auto [lo, hi] = Bounds(dropdown);
    const float h = hi.y - lo.y;
    const float count = static_cast<float>(dropdown.options().size());
    const bool above = lo.y - h * count < 0.0f;
    const float i = static_cast<float>(index);
    if (above) return {{lo.x, hi.y + h * i}, {hi.x, hi.y + h * (i + 1.0f)}};
    return {{lo.x, lo.y - h * (i + 1.0f)}, {hi.x, lo.y - h * i}};
}

// Edges are inclusive, so a point on the line between two options goes to the lower index.
int UiPointerRouter::OptionAt(const Dropdown& dropdown, const glm::vec2& point) {
    const int count = static_cast<int>(dropdown.options().size());
    for (int i = 0; i < count; ++i) {
        const auto [lo, hi] = OptionRect(dropdown, i);
        if (point.x >= lo.x && point.x <= hi.x && point.y >= lo.y && point.y <= hi.y) return i;
    }
    return -1;
}

void UiPointerRouter::PointerDown(World& world, const glm::vec2& point) {
    _pointer = point;
    // An open list takes the next click: an option chooses, anywhere else just closes it.
    if (Dropdown* open = _openDropdown.Get()) {
        const int option = OptionAt(*open, point);
        _openDropdown = {};
        if (option >= 0) Report(PlayerActions::ChooseDropdown(*open, option));
        // With nothing held, the release that ends this click does nothing, and a widget lying
        // under the list is not pressed.
        _pressed = {};
        return;
    }
    Selectable* hit = UiSystem::Of(world).HitTest(world, point);
    _pressed = hit;
    _hovered = hit;
    if (auto* slider = dynamic_cast<Slider*>(hit)) DragSlider(*slider, point);
    if (auto* picker = dynamic_cast<ColorPicker*>(hit)) {
        // The part is settled once, at the press; a drag that starts in the square stays with the
        // square even when the pointer crosses the hue bar.
        _pickerPart = ColorPickerLayout::HitAt(FractionOf(*picker, point));
        DragPicker(*picker, point);
    }
}

void UiPointerRouter::PointerMove(World& world, const glm::vec2& point) {
    _pointer = point;
    if (auto* slider = dynamic_cast<Slider*>(_pressed.Get())) {
        DragSlider(*slider, point);
        return;
    }
    if (auto* picker = dynamic_cast<ColorPicker*>(_pressed.Get())) {
        // A preset is a press, not a drag: only the square and the hue bar follow the pointer.
        if (_pickerPart.part != ColorPickerLayout::Part::Preset) DragPicker(*picker, point);
        return;
    }
    _hovered = UiSystem::Of(world).HitTest(world, point);
}

void UiPointerRouter::PointerUp(World& world, const glm::vec2& point) {
    _pointer = point;
    Selectable* pressed = _pressed.Get();
    // The hold ends before any action runs, whichever way this method returns.
    _pressed = {};
    if (!pressed) return;
    // The drag already set it.
    if (dynamic_cast<Slider*>(pressed) || dynamic_cast<ColorPicker*>(pressed)) return;
    // A press counts only when the pointer is released over the widget it went down on.
    if (UiSystem::Of(world).HitTest(world, point) != pressed) return;
    if (dynamic_cast<Button*>(pressed)) {
        Report(PlayerActions::ClickAt(world, point));
    } else if (auto* dropdown = dynamic_cast<Dropdown*>(pressed)) {
        // A dropdown without options never opens.
        if (!dropdown->options().empty()) _openDropdown = dropdown;
    }
}

void UiPointerRouter::DragSlider(Slider& slider, const glm::vec2& point) {
    auto* rect = slider.gameObject().GetComponent<RectTransform>();
    if (!rect) return;
    const glm::vec2 local = rect->WorldToLocal(point);
    const float width = rect->Size().x;
    if (width <= 0.0f) return;
    // Worked in the rect's own space and clamped, so a drag past either end holds that end's
    // value. With LocalMin().x -100 and width 200, local x 50 gives 0.75, which is 7.5 on a 0..10
    // slider.
    const float fraction = glm::clamp((local.x - rect->LocalMin().x) / width, 0.0f, 1.0f);
    const float value = slider.minValue() + fraction * (slider.maxValue() - slider.minValue());
    Report(PlayerActions::SetSlider(slider, value));
}

// Not clamped: a point outside the rect gives values below 0 or above 1. A missing or empty rect
// gives (-1, -1), which also avoids dividing by zero.
glm::vec2 UiPointerRouter::FractionOf(const Component& widget, const glm::vec2& point) {
    auto* rect = widget.gameObject().GetComponent<RectTransform>();
    if (!rect) return glm::vec2(-1.0f);
    const glm::vec2 size = rect->Size();
    if (size.x <= 0.0f || size.y <= 0.0f) return glm::vec2(-1.0f);
    return (rect->WorldToLocal(point) - rect->LocalMin()) / size;
}

void UiPointerRouter::DragPicker(ColorPicker& picker, const glm::vec2& point) {
    if (_pickerPart.part == ColorPickerLayout::Part::None || !picker.IsOperable()) return;
    picker.PickAt(_pickerPart, FractionOf(picker, point));
}

void UiPointerRouter::ApplyQueued() {
    if (!_pickedColor) return;
    const Color color = *_pickedColor;
    // Emptied before the action, so a colour queued while the action runs is kept for the next
    // call. Only the latest queued colour is applied, and it is dropped if no picker is open.
    _pickedColor.reset();
    if (ColorPicker* picker = _openPicker.Get()) Report(PlayerActions::PickColor(*picker, color));
}

}  // namespace cardrive::platform
