#include "platform/window/UiLayoutCheck.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/OnScreenControls.h"
#include "platform/input/PlayerInput.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace cardrive::platform {

namespace {

// How far a part may reach past its plate's edge before it shows: rounding of a layout, a
// hairline of the drawer.
constexpr float kPlateSlack = 3.0f;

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
// Something drawn that a plate frames: an image, a text or a widget, with the nearest plate
// above it in the hierarchy.
struct Part {
    GameObject* object;
    Box box;
    int plate;  // index into Found::plates
};
// An image that frames children: a panel, a card, a hud plate.
struct Plate {
    GameObject* object;
    GameObject* frame;  // what holds its parts: the plate itself, or the parent of a card
    Box box;
    int order;
    int canvas;  // index of its root canvas
};

struct Found {
    std::vector<Widget> widgets;
    std::vector<Panel> panels;
    std::vector<Plate> plates;
    std::vector<Part> parts;
    std::vector<std::pair<Text*, int>> texts;  // with their drawing order
    int order = 0;
    int canvas = 0;
};

bool IsWithin(const GameObject& object, const GameObject& ancestor) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (&t->Owner() == &ancestor) return true;
    }
    return false;
}

bool IsDrawn(const Image* image) {
    return image && image->enabled() && image->color().a > 0.05f;
}
bool IsDrawn(const Text* text) {
    return text && text->enabled() && !text->text().empty() && text->color().a > 0.05f;
}

bool IsScreenWide(const Box& b, glm::vec2 screen) {
    return b.lo.x <= 1.0f && b.lo.y <= 1.0f && b.hi.x >= screen.x - 1.0f &&
           b.hi.y >= screen.y - 1.0f;
}

bool IsShownRect(const GameObject& object) {
    return object.activeSelf() && object.GetComponent<RectTransform>();
}

// An image that can back a group: drawn, not pressable, not a backdrop of the whole screen.
bool CanBePlate(const GameObject& object, glm::vec2 screen) {
    return IsDrawn(object.GetComponent<Image>()) && !object.GetComponent<Selectable>() &&
           !IsScreenWide(BoundsOf(*object.GetComponent<RectTransform>()), screen);
}

// A card drawn first behind its siblings, the way a dialog lays its title and buttons over its
// panel: the first child, an image with nothing inside, at least as wide and as tall as each
// sibling after it (a coin first beside its amount backs nothing).
GameObject* CardOf(const GameObject& object, glm::vec2 screen) {
    GameObject* first = nullptr;
    bool backsAll = true;
    int after = 0;
    for (Transform* child : object.transform().Children()) {
        if (!IsShownRect(child->Owner())) continue;
        if (!first) {
            first = &child->Owner();
            continue;
        }
        ++after;
        const Box card = BoundsOf(*first->GetComponent<RectTransform>());
        const Box sibling = BoundsOf(*child->Owner().GetComponent<RectTransform>());
        const glm::vec2 room = card.hi - card.lo + 0.5f;
        const glm::vec2 size = sibling.hi - sibling.lo;
        backsAll = backsAll && size.x <= room.x && size.y <= room.y;
    }
    if (!first || after == 0 || !backsAll || !CanBePlate(*first, screen)) return nullptr;
    for (const Transform* inner : first->transform().Children()) {
        if (IsShownRect(inner->Owner())) return nullptr;
    }
    return first;
}

// `plate`: the nearest plate framing this object, or -1.
void Collect(GameObject& object, Found& found, glm::vec2 screen, int plate, bool canvas) {
    if (!object.ActiveInHierarchy()) return;
    if (auto* rect = object.GetComponent<RectTransform>()) {
        const int order = found.order++;
        const Box box = BoundsOf(*rect);
        std::vector<Selectable*> own;
        object.GetComponents(own);
        for (Selectable* s : own) {
            if (s->IsActiveAndEnabled()) found.widgets.push_back({s, box, order});
        }
        auto* image = object.GetComponent<Image>();
        auto* text = object.GetComponent<Text>();
        const bool enabledWidget =
            std::any_of(own.begin(), own.end(), [](const Selectable* s) { return s->enabled(); });
        if (plate >= 0 && (IsDrawn(image) || IsDrawn(text) || enabledWidget))
            found.parts.push_back({&object, box, plate});
        if (own.empty() && IsDrawn(image)) found.panels.push_back({&object, box, order});
        if (!canvas && CanBePlate(object, screen) &&
            std::any_of(object.transform().Children().begin(), object.transform().Children().end(),
                        [](const Transform* c) { return IsShownRect(c->Owner()); })) {
            plate = static_cast<int>(found.plates.size());
            found.plates.push_back({&object, &object, box, order, found.canvas});
        }
        if (text && text->enabled()) found.texts.push_back({text, order});
    }
    GameObject* card = canvas ? nullptr : CardOf(object, screen);
    for (Transform* child : object.transform().Children()) {
        GameObject& owner = child->Owner();
        Collect(owner, found, screen, plate, false);
        if (&owner == card) {
            plate = static_cast<int>(found.plates.size());
            found.plates.push_back({card, &object, BoundsOf(*card->GetComponent<RectTransform>()),
                                    found.order - 1, found.canvas});
        }
    }
}

// The pressable widget an object belongs to (itself or its nearest ancestor with one), or null.
const GameObject* WidgetOf(const GameObject& object) {
    for (const Transform* t = &object.transform(); t; t = t->Parent()) {
        if (t->Owner().GetComponent<Selectable>()) return &t->Owner();
    }
    return nullptr;
}

// Where the drawer puts the letters in the text's box: by its alignment, upper rows at the top.
Box LettersOf(const Text& text, const Box& box, glm::vec2 extent) {
    const int a = static_cast<int>(text.alignment());
    const int column = a % 3, row = a / 3;
    const float x = column == 0   ? box.lo.x
                    : column == 1 ? (box.lo.x + box.hi.x - extent.x) * 0.5f
                                  : box.hi.x - extent.x;
    const float y = row == 0   ? box.hi.y - extent.y
                    : row == 1 ? (box.lo.y + box.hi.y - extent.y) * 0.5f
                               : box.lo.y;
    return {{x, y}, {x + extent.x, y + extent.y}};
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
        if (!canvas->IsActiveAndEnabled()) continue;
        Collect(canvas->gameObject(), found, screen, -1, true);
        ++found.canvas;
    }
    std::vector<Widget>& widgets = found.widgets;
    auto screenWide = [&](const Box& b) { return IsScreenWide(b, screen); };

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
    // Plates the player sees: not those a modal panel holds under it.
    std::vector<Plate> plates = found.plates;
    std::erase_if(plates, [&](const Plate& p) {
        return std::any_of(all.begin(), all.end(), [&](const Widget& above) {
            return above.order > p.order && contains(above.box, p.box) &&
                   !IsWithin(above.selectable->gameObject(), *p.frame);
        });
    });
    // A plate holds what it frames: a coin, an amount or a star beside its plate looks dropped.
    for (const Part& part : found.parts) {
        const Plate& plate = found.plates[part.plate];
        const glm::vec2 out = glm::max(plate.box.lo - part.box.lo, part.box.hi - plate.box.hi);
        const float worst = std::max(out.x, out.y);
        if (worst > kPlateSlack) {
            problems.push_back("'" + PathOf(*part.object) + "' sticks out of its plate '" +
                               PathOf(*plate.object) + "' by " +
                               std::to_string(static_cast<int>(std::lround(worst))) + " pixels");
        }
    }
    // Two screens' plates drawn over each other hide one another's values.
    for (std::size_t i = 0; i < plates.size(); ++i) {
        for (std::size_t j = i + 1; j < plates.size(); ++j) {
            if (plates[i].canvas == plates[j].canvas) continue;
            const glm::vec2 overlap = Overlap(plates[i].box, plates[j].box);
            if (overlap.x > 1.0f && overlap.y > 1.0f) {
                problems.push_back("plate '" + PathOf(*plates[i].object) + "' overlaps plate '" +
                                   PathOf(*plates[j].object) + "' by " + Size(overlap) + " pixels");
            }
        }
    }
    // A button drawn over a plate hides what the plate shows (a plate drawn over a button is a
    // cover, found above).
    for (const Widget& w : widgets) {
        for (const Plate& p : plates) {
            if (p.order >= w.order || IsWithin(w.selectable->gameObject(), *p.frame)) continue;
            const glm::vec2 overlap = Overlap(w.box, p.box);
            if (overlap.x > 1.0f && overlap.y > 1.0f) {
                problems.push_back("'" + PathOf(w.selectable->gameObject()) +
                                   "' lies over plate '" + PathOf(*p.object) + "' by " +
                                   Size(overlap) + " pixels");
            }
        }
    }
    // The on-screen pedals and steering are drawn over the interface while the player can
    // drive: a plate under them cannot be read, a button under them cannot be pressed.
    PlayerInput* input = PlayerInput::Of(world);
    if (input && input->CanPlayerDrive(world)) {
        OnScreenControls pads;
        pads.Layout(screen.x, screen.y);
        for (int i = 0; i < OnScreenControls::kPadCount; ++i) {
            const auto pad = static_cast<OnScreenControls::Pad>(i);
            // The pads count pixels from the top, the interface from the bottom.
            const auto& r = pads.pad(pad);
            const Box padBox{{r.min.x, screen.y - r.max.y}, {r.max.x, screen.y - r.min.y}};
            auto under = [&](const Box& box, const GameObject& object, const char* what) {
                const glm::vec2 overlap = Overlap(box, padBox);
                if (overlap.x > 1.0f && overlap.y > 1.0f) {
                    problems.push_back(std::string(what) + "'" + PathOf(object) +
                                       "' lies under the on-screen pad '" +
                                       OnScreenControls::Label(pad) + "' by " + Size(overlap) +
                                       " pixels");
                }
            };
            for (const Plate& p : plates) under(p.box, *p.object, "plate ");
            for (const Widget& w : widgets) under(w.box, w.selectable->gameObject(), "");
        }
    }
    for (const auto& entry : found.texts) {
        // Named copies, not a structured binding: the lambdas below capture them, which
        // clang 14 (the fuzz build's compiler) refuses for bindings.
        Text* const text = entry.first;
        const int order = entry.second;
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
        // A plate drawn later over the letters hides them, a title under a screen's own tiles
        // as much as a hud's label under another screen's plate; not under a modal panel,
        // whose own plates are meant to cover what lies beneath.
        if (!IsDrawn(text) || std::any_of(all.begin(), all.end(), [&](const Widget& above) {
                return above.order > order && contains(above.box, box) &&
                       !IsWithin(above.selectable->gameObject(), text->gameObject());
            }))
            continue;
        const Box letters = LettersOf(*text, box, {wrapped.x, wrapped.y});
        for (const Plate& p : plates) {
            // A widget's own cover over its label is its look: a locked tile hides its number.
            const GameObject* widget = WidgetOf(text->gameObject());
            if (p.order <= order || IsWithin(text->gameObject(), *p.frame) ||
                (widget && widget == WidgetOf(*p.object)))
                continue;
            const glm::vec2 overlap = Overlap(letters, p.box);
            if (overlap.x > 1.0f && overlap.y > 1.0f) {
                problems.push_back("text '" + text->text() + "' of '" + PathOf(text->gameObject()) +
                                   "' is covered by plate '" + PathOf(*p.object) + "' by " +
                                   Size(overlap) + " pixels");
            }
        }
    }
    return problems;
}

}  // namespace cardrive::platform
