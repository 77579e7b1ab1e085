#include "platform/window/UiLayoutCheck.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform {

namespace {

struct Box {
    glm::vec2 lo, hi;
};

Box BoundsOf(const RectTransform& rect) {
    const auto corners = rect.WorldCorners();
    Box b{glm::vec2(corners[0]), glm::vec2(corners[0])};
    for (const auto& c : corners) {
        b.lo = glm::min(b.lo, glm::vec2(c));
        b.hi = glm::max(b.hi, glm::vec2(c));
    }
    return b;
}

std::string PathOf(const GameObject& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().Parent(); t; t = t->Parent())
        path = t->Owner().name() + "/" + path;
    return path;
}

std::string Size(glm::vec2 s) {
    return std::to_string(static_cast<int>(std::lround(s.x))) + "x" +
           std::to_string(static_cast<int>(std::lround(s.y)));
}

struct Widget {
    Selectable* selectable;
    Box box;
    int order;  // in drawing order
};
struct Panel {
    GameObject* object;
    Box box;
    int order;
};

struct Found {
    std::vector<Widget> widgets;
    std::vector<Panel> panels;
    std::vector<Text*> texts;
    int order = 0;
};

bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (&t->Owner() == &ancestor) return true;
    }
    return false;
}

void Collect(GameObject& object, Found& found) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        const int order = found.order++;
        std::vector<Selectable*> own;
        object.GetComponents(own);
        for (Selectable* s : own) {
            if (s->IsOperable()) found.widgets.push_back({s, BoundsOf(*rect), order});
        }
        auto* image = object.GetComponent<Image>();
        if (own.empty() && image && image->enabled() && image->color().a > 0.05f)
            found.panels.push_back({&object, BoundsOf(*rect), order});
        if (auto* text = object.GetComponent<Text>(); text && text->enabled())
            found.texts.push_back(text);
    }
    for (Transform* child : object.transform().Children()) Collect(child->Owner(), found);
}

glm::vec2 Overlap(const Box& a, const Box& b) {
    return glm::min(a.hi, b.hi) - glm::max(a.lo, b.lo);
}

}  // namespace

std::vector<std::string> FindLayoutProblems(World& world, ImFont& font) {
    UiSystem& ui = UiSystem::Of(world);
    ui.UpdateLayout(world);
    const glm::vec2 screen = ui.ScreenSizeF();
    Found found;
    // A copy: collecting hit tests below reuses the system's canvas list.
    const std::vector<Canvas*> canvases = ui.RootCanvases(world);
    for (Canvas* canvas : canvases) {
        if (canvas->IsActiveAndEnabled()) Collect(canvas->gameObject(), found);
    }
    std::vector<Widget>& widgets = found.widgets;
    auto screenWide = [&](const Box& b) {
        return b.lo.x <= 1.0f && b.lo.y <= 1.0f && b.hi.x >= screen.x - 1.0f &&
               b.hi.y >= screen.y - 1.0f;
    };

    std::vector<std::string> problems;
    // Only what the player can reach: not the screen-wide catchers of stray presses, nor what a
    // modal panel (a pressable widget drawn later that holds it whole) takes the presses of.
    auto contains = [](const Box& outer, const Box& inner) {
        return outer.lo.x <= inner.lo.x + 1.0f && outer.lo.y <= inner.lo.y + 1.0f &&
               outer.hi.x >= inner.hi.x - 1.0f && outer.hi.y >= inner.hi.y - 1.0f;
    };
    const std::vector<Widget> all = widgets;
    std::erase_if(widgets, [&](const Widget& w) {
        if (screenWide(w.box)) return true;
        return std::any_of(all.begin(), all.end(), [&](const Widget& above) {
            return above.order > w.order && contains(above.box, w.box);
        });
    });
    for (std::size_t i = 0; i < widgets.size(); ++i) {
        for (std::size_t j = i + 1; j < widgets.size(); ++j) {
            const Box& a = widgets[i].box;
            const Box& b = widgets[j].box;
            const glm::vec2 overlap = Overlap(a, b);
            if (overlap.x > 1.0f && overlap.y > 1.0f) {
                problems.push_back("'" + PathOf(widgets[i].selectable->gameObject()) +
                                   "' overlaps '" + PathOf(widgets[j].selectable->gameObject()) +
                                   "' by " + Size(overlap) + " pixels");
            }
        }
    }
    // A panel drawn over a button hides it, though presses still reach it (the panel takes
    // none): the button shows through at the panel's edge or not at all. A screen-wide dimming
    // is a modal look, not a cover.
    for (const Widget& w : widgets) {
        for (const Panel& p : found.panels) {
            if (p.order <= w.order || screenWide(p.box) ||
                IsWithin(*p.object, w.selectable->gameObject()))
                continue;
            const glm::vec2 overlap = Overlap(w.box, p.box);
            if (overlap.x > 1.0f && overlap.y > 1.0f) {
                problems.push_back("'" + PathOf(w.selectable->gameObject()) + "' is covered by '" +
                                   PathOf(*p.object) + "' by " + Size(overlap) + " pixels");
            }
        }
    }
    for (Text* text : found.texts) {
        if (text->text().empty()) continue;
        const Box box = BoundsOf(*text->gameObject().GetComponent<RectTransform>());
        const glm::vec2 room = box.hi - box.lo;
        // The drawer's size: canvas units times the object's scale, wrapped at the box's width.
        const float scale = std::abs(text->transform().LossyScale().y);
        const float size = std::max(1.0f, text->fontSize() * scale);
        const ImVec2 wide = font.CalcTextSizeA(size, FLT_MAX, 0.0f, text->text().c_str());
        const ImVec2 wrapped = font.CalcTextSizeA(size, FLT_MAX, room.x, text->text().c_str());
        if (wrapped.x > room.x + 1.0f || wrapped.y > room.y + 1.0f) {
            problems.push_back("text '" + text->text() + "' of '" + PathOf(text->gameObject()) +
                               "' needs " + Size({wide.x, wrapped.y}) + " pixels but its box is " +
                               Size(room));
        }
    }
    return problems;
}

}  // namespace cardrive::platform
