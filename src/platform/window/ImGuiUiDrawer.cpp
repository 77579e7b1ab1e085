/*
 * Turns a world's UI components into ImGui draw list commands. Draw walks the root canvases, and
 * DrawObject draws one object and then its children, so children land on top of their parent. Each
 * rect first becomes a ScreenQuad in y-down pixels, which the drawing helpers work from. An
 * upright, fully filled image without a sprite that does not cover the screen gets the themed
 * look; other images are drawn as plain or textured shapes. Hover, press and the open dropdown are
 * read from the UiPointerRouter, and the dropdown's list is drawn after all canvases.
 */
#include "platform/window/ImGuiUiDrawer.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/ColorPicker.h"
#include "platform/ui/ColorPickerLayout.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"
#include "platform/window/GlSpriteCache.h"
#include "platform/window/UiPointerRouter.h"
#include "platform/window/UiTheme.h"

namespace cardrive::platform {

namespace {

constexpr float kPi = 3.14159265358979f;

ImU32 Pack(const Color& c, float alphaScale = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a * alphaScale));
}

// A widget's rect on screen: corners in ImGui pixels, with the point at any fraction of it.
struct ScreenQuad {
    ImVec2 ll, lr, ur, ul;
    // Blends along the bottom and top edges by fx, then between those two points by fy, so (0, 0)
    // is ll and (1, 1) is ur. This follows a rotated rect too, which Min and Max cannot.
    ImVec2 At(float fx, float fy) const {
        const ImVec2 bottom(ll.x + (lr.x - ll.x) * fx, ll.y + (lr.y - ll.y) * fx);
        const ImVec2 top(ul.x + (ur.x - ul.x) * fx, ul.y + (ur.y - ul.y) * fx);
        return {bottom.x + (top.x - bottom.x) * fy, bottom.y + (top.y - bottom.y) * fy};
    }
    // With Max, gives the upright box around the four corners; for a rotated rect it is larger
    // than the rect itself.
    ImVec2 Min() const {
        return {std::min({ll.x, lr.x, ur.x, ul.x}), std::min({ll.y, lr.y, ur.y, ul.y})};
    }
    ImVec2 Max() const {
        return {std::max({ll.x, lr.x, ur.x, ul.x}), std::max({ll.y, lr.y, ur.y, ul.y})};
    }
    float Height() const { return std::hypot(ul.x - ll.x, ul.y - ll.y); }
};

// Returns false and leaves out untouched when the object has no RectTransform. The corners are
// taken in the order lower left, lower right, upper right, upper left. With a screen height of
// 720, a corner at y 100 lands at y 620.
bool QuadOf(const GameObject& object, float screenHeight, ScreenQuad& out) {
    auto* rect = object.GetComponent<RectTransform>();
    if (!rect) return false;
    const auto c = rect->WorldCorners();
    auto flip = [screenHeight](const glm::vec3& p) { return ImVec2(p.x, screenHeight - p.y); };
    out = {flip(c[0]), flip(c[1]), flip(c[2]), flip(c[3])};
    return true;
}

// The tint a button's state gives its image.
Color ButtonTint(const Button& button, const UiPointerRouter& pointer) {
    // The order decides: a button that cannot be pressed stays grey even under the pointer, and
    // held wins over hovered. The result is a factor for the image's colour, so white changes
    // nothing.
    if (!button.interactable()) return {0.78f, 0.78f, 0.78f, 0.5f};
    if (pointer.Pressed() == &button) return {0.72f, 0.72f, 0.72f, 1.0f};
    if (pointer.Hovered() == &button) return {0.93f, 0.93f, 0.93f, 1.0f};
    return Color::White();
}

Color Multiply(const Color& a, const Color& b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

// Writes a textured triangle fan from the quad's centre over [0, fill] of a full turn,
// starting at the top and going clockwise.
void RadialFill(ImDrawList& list, const ScreenQuad& q, float fill, bool flipV, ImU32 color) {
    // The number of triangles follows the fill: a quarter turn takes 16, and a sliver still takes
    // 3.
    const int segments = std::max(3, static_cast<int>(std::ceil(64.0f * fill)));
    auto uvAt = [flipV](float fx, float fy) { return ImVec2(fx, flipV ? fy : 1.0f - fy); };
    auto edgePoint = [](float angle) {
        // From the centre along the angle to the rect's border, as fractions of the rect.
        const float dx = std::sin(angle), dy = std::cos(angle);
        // Stretches the larger part to 0.5, which puts the point on the border. At 45 degrees both
        // parts are about 0.707, so k is about 0.707 and the point is (1, 1), the top right
        // corner. The larger part is never near zero, so the division holds for every angle.
        const float k = 0.5f / std::max(std::abs(dx), std::abs(dy));
        return ImVec2(0.5f + dx * k, 0.5f + dy * k);
    };
    // The reserved counts must match what is written below: three indices a triangle, and the
    // centre plus segments + 1 border points.
    list.PrimReserve(segments * 3, segments + 2);
    // Read between the reserve and the first vertex: PrimReserve may restart the numbering, and
    // each PrimWriteVtx moves it on.
    const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(q.At(0.5f, 0.5f), uvAt(0.5f, 0.5f), color);
    for (int i = 0; i <= segments; ++i) {
        const float angle =
            2.0f * kPi * fill * static_cast<float>(i) / static_cast<float>(segments);
        const ImVec2 f = edgePoint(angle);
        list.PrimWriteVtx(q.At(f.x, f.y), uvAt(f.x, f.y), color);
    }
    // Triangle i joins the centre at base with border points i and i + 1, stored at base + 1 + i
    // and base + 2 + i.
    for (int i = 0; i < segments; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 1 + i));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + 2 + i));
    }
}

ImVec2 TextPosition(TextAlignment alignment, const ImVec2& min, const ImVec2& max,
                    const ImVec2& size) {
    // Relies on TextAlignment counting row by row from the top left, three values to a row: value
    // 5 gives column 2 and row 1, so the text sits at the right edge, halfway down. Reordering the
    // enum would move texts.
    const int a = static_cast<int>(alignment);
    const int column = a % 3, row = a / 3;
    const float x = column == 0   ? min.x
                    : column == 1 ? (min.x + max.x - size.x) * 0.5f
                                  : max.x - size.x;
    const float y = row == 0 ? min.y : row == 1 ? (min.y + max.y - size.y) * 0.5f : max.y - size.y;
    return {x, y};
}

Color Lighter(const Color& c, float by) {
    return {c.r + (1.0f - c.r) * by, c.g + (1.0f - c.g) * by, c.b + (1.0f - c.b) * by, c.a};
}
// Scales each channel towards black and keeps alpha: 0.5 darkened by 0.2 becomes 0.4.
Color Darker(const Color& c, float by) {
    return {c.r * (1.0f - by), c.g * (1.0f - by), c.b * (1.0f - by), c.a};
}
Color WithAlpha(Color c, float a) {
    c.a = a;
    return c;
}

// A soft shadow: a few widening rounded rects of falling alpha, offset downwards.
void SoftShadow(ImDrawList& list, ImVec2 lo, ImVec2 hi, float radius, float offset, float spread,
                const Color& shadow) {
    constexpr int kLayers = 4;
    for (int i = kLayers; i >= 1; --i) {
        // The growth is shared by opposite sides. With a spread of 8, the widest layer reaches 4
        // pixels beyond each edge, and its corner radius grows by the same 4 so that the curves
        // stay concentric.
        const float grow = spread * static_cast<float>(i) / kLayers;
        const float a = shadow.a * (1.0f - static_cast<float>(i - 1) / kLayers) / kLayers * 1.6f;
        list.AddRectFilled({lo.x - grow * 0.5f, lo.y - grow * 0.5f + offset},
                           {hi.x + grow * 0.5f, hi.y + grow * 0.5f + offset}, Pack(shadow, a),
                           radius + grow * 0.5f);
    }
}

// A rounded body lit from above: the colour with a lighter upper half and a faint edge.
void RoundedBody(ImDrawList& list, ImVec2 lo, ImVec2 hi, float radius, const Color& color,
                 const Color& edge) {
    list.AddRectFilled(lo, hi, Pack(color), radius);
    const float mid = lo.y + (hi.y - lo.y) * 0.5f;
    // Only the top corners are rounded, so the highlight follows the body's outline above and ends
    // in a straight line at half height.
    list.AddRectFilled(lo, {hi.x, mid}, Pack(Lighter(color, 0.07f)), radius,
                       ImDrawFlags_RoundCornersTop);
    list.AddRect(lo, hi, Pack(edge), radius, 0, 1.5f);
}

// The state a button shows: its authored colour, lighter when hovered, darker while held,
// grey when it cannot be pressed.
Color ButtonFace(const Button& button, const UiPointerRouter& pointer, const Color& authored,
                 const UiTheme& theme) {
    // Tests the states in the same order as ButtonTint, but returns the finished face colour
    // instead of a factor. The disabled grey replaces the authored colour altogether, alpha
    // included.
    if (!button.interactable()) return theme.disabled;
    if (pointer.Pressed() == &button) return Darker(authored, theme.pressDarken);
    if (pointer.Hovered() == &button) return Lighter(authored, theme.hoverLighten);
    return authored;
}

bool InsideDisabledButton(const GameObject& object) {
    // Looks at the direct parent only, so a label nested deeper inside a button is not faded. An
    // object without a parent gives false.
    const Transform* parent = object.transform().Parent();
    const auto* button = parent ? parent->Owner().GetComponent<Button>() : nullptr;
    return button && button->enabled() && !button->interactable();
}

void DrawColorPicker(ImDrawList& list, const ColorPicker& picker, ImVec2 lo, ImVec2 hi, float scale,
                     const UiTheme& theme) {
    using namespace ColorPickerLayout;
    const float dim = picker.interactable() ? 1.0f : 0.5f;
    // Layout boxes are fractions of the picker's rect with y going up, so b.max.y gives the top
    // pixel edge. In a rect from y 100 to 300, a box from 0.75 to 1 covers y 100 to 150.
    auto at = [&](const Box& b) {
        return std::pair<ImVec2, ImVec2>{
            {lo.x + (hi.x - lo.x) * b.min.x, hi.y - (hi.y - lo.y) * b.max.y},
            {lo.x + (hi.x - lo.x) * b.max.x, hi.y - (hi.y - lo.y) * b.min.y}};
    };
    const float r = 10.0f * scale;
    const Hsv hsv = ToHsv(picker.color());
    // Saturation across, value up: white to the pure hue, then darkened towards the bottom.
    {
        auto [a, b] = at(SaturationValue());
        // The hue is the picker's own, not the one in hsv: a grey or black colour has no hue, so
        // one worked out from it could not tell which hue is selected.
        const ImU32 pure = Pack(FromHsv({picker.hue(), 1.0f, 1.0f}), dim);
        const ImU32 white = Pack(Color::White(), dim);
        // ImGui takes the corner colours clockwise from the top left, so white runs down the left
        // side and the pure hue down the right.
        list.AddRectFilledMultiColor(a, b, white, pure, pure, white);
        // A second layer, clear at the top and black at the bottom, adds the value axis: halfway
        // down, an undimmed picker keeps half of the colour beneath.
        list.AddRectFilledMultiColor(a, b, IM_COL32(0, 0, 0, 0), IM_COL32(0, 0, 0, 0),
                                     Pack(Color::Black(), dim), Pack(Color::Black(), dim));
        list.AddRect(a, b, Pack(theme.panelEdge), 0.0f, 0, 1.5f);
        // Saturation counts from the left and value from the bottom, so s 1 and v 1 put the marker
        // in the top right corner, on the pure hue.
        const ImVec2 m(a.x + (b.x - a.x) * hsv.s, b.y - (b.y - a.y) * hsv.v);
        // The wider dark ring lies under the thinner white one, which leaves a dark border that
        // keeps the marker visible on pale colours.
        list.AddCircle(m, 14.0f * scale, IM_COL32(0, 0, 0, 200), 0, 5.0f * scale);
        list.AddCircle(m, 14.0f * scale, IM_COL32(255, 255, 255, 255), 0, 2.5f * scale);
    }
    // The hue bar, red at the top.
    {
        auto [a, b] = at(Hue());
        // Between neighbouring pure hues a sixth of the circle apart, RGB changes linearly, so six
        // bands of blended corner colours show the hues without steps. Band 1, for example, runs
        // from yellow at 1/6 to green at 2/6.
        const float step = (b.y - a.y) / 6.0f;
        for (int i = 0; i < 6; ++i) {
            const ImU32 top = Pack(FromHsv({static_cast<float>(i) / 6.0f, 1, 1}), dim);
            const ImU32 bottom = Pack(FromHsv({static_cast<float>(i + 1) / 6.0f, 1, 1}), dim);
            list.AddRectFilledMultiColor({a.x, a.y + step * i}, {b.x, a.y + step * (i + 1)}, top,
                                         top, bottom, bottom);
        }
        // Hue 0 is at the top and 1 at the bottom, so hue 0.25 puts the frame a quarter of the way
        // down.
        const float y = a.y + (b.y - a.y) * picker.hue();
        const float grow = 5.0f * scale;
        list.AddRect({a.x - grow, y - grow}, {b.x + grow, y + grow}, IM_COL32(255, 255, 255, 255),
                     3.0f * scale, 0, 3.0f * scale);
    }
    // Preset swatches; the one the picker holds is ringed.
    for (int i = 0; i < kPresetCount; ++i) {
        auto [a, b] = at(Preset(i));
        const Color c = PresetColor(i);
        list.AddRectFilled(a, b, Pack(c, dim), r);
        const Color& held = picker.color();
        // The summed channel differences leave room for rounding, so a colour that comes back
        // slightly off still matches its preset. Alpha is not compared.
        const bool chosen =
            std::abs(held.r - c.r) + std::abs(held.g - c.g) + std::abs(held.b - c.b) < 0.01f;
        list.AddRect(a, b, chosen ? Pack(theme.mark) : Pack(theme.panelEdge), r, 0,
                     (chosen ? 4.0f : 1.5f) * scale);
    }
}

// Chooses a texture, then draws the part of the quad that the fill leaves visible. The colour
// arrives with any button tint already multiplied in.
void DrawImage(const Image& image, const ScreenQuad& q, const Color& color, ImDrawList& list,
               GlSpriteCache& sprites, const ImGuiUiDrawer::NamedTexture& namedTexture) {
    const std::string& path = image.sprite().path;
    ImTextureID texture = nullptr;
    bool renderTarget = false;
    // rfind at position 0 tests for a prefix, and substr(8) drops it: "texture:minimap" asks for
    // "minimap". The callback must be set if such sprites are used, since calling an empty
    // std::function throws.
    if (path.rfind("texture:", 0) == 0) {
        texture = reinterpret_cast<ImTextureID>(
            static_cast<intptr_t>(namedTexture(std::string_view(path).substr(8))));
        renderTarget = true;
    } else if (!path.empty()) {
        texture = reinterpret_cast<ImTextureID>(static_cast<intptr_t>(sprites.Get(path).id));
    }
    const float fill = image.fillAmount();
    const bool textured = texture != nullptr;
    // Without a texture, the font atlas stands in: each corner samples its white pixel, so the
    // shape comes out in the plain colour. This also covers sprites that failed to load, whose id
    // is 0.
    if (!textured) texture = ImGui::GetIO().Fonts->TexID;
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uv = [&](float fx, float fy) {
        if (!textured) return white;
        // fy counts from the bottom. Image files are uploaded top row first, so their top is at v
        // 0 and v must be turned round; a render target has its bottom row at v 0 and uses fy as
        // it is.
        return ImVec2(fx, renderTarget ? fy : 1.0f - fy);
    };
    const ImU32 col = Pack(color);
    // Leaves before the push below, so the texture stack stays balanced.
    if (fill <= 0.0f) return;
    // RadialFill writes raw vertices that use whichever texture is on top of the stack, so it has
    // to be set here. The pop after the switch must be reached from every case.
    list.PushTextureID(texture);
    switch (image.fillMethod()) {
        case ImageFillMethod::Horizontal:
            // Corners and texture coordinates are cut at the same fraction, so the sprite is
            // uncovered rather than squeezed: a fill of 0.25 shows its left quarter. The vertical
            // case does the same from the bottom up.
            list.AddImageQuad(texture, q.At(0, 0), q.At(fill, 0), q.At(fill, 1), q.At(0, 1),
                              uv(0, 0), uv(fill, 0), uv(fill, 1), uv(0, 1), col);
            break;
        case ImageFillMethod::Vertical:
            list.AddImageQuad(texture, q.At(0, 0), q.At(1, 0), q.At(1, fill), q.At(0, fill),
                              uv(0, 0), uv(1, 0), uv(1, fill), uv(0, fill), col);
            break;
        case ImageFillMethod::Radial360:
            // A full turn is the whole rect, so one quad replaces the fan.
            if (fill >= 1.0f) {
                list.AddImageQuad(texture, q.ll, q.lr, q.ur, q.ul, uv(0, 0), uv(1, 0), uv(1, 1),
                                  uv(0, 1), col);
            } else if (textured) {
                RadialFill(list, q, fill, renderTarget, col);
            } else {
                list.PushTextureID(ImGui::GetIO().Fonts->TexID);
                RadialFill(list, q, fill, false, col);
                list.PopTextureID();
            }
            break;
    }
    list.PopTextureID();
}

void DrawThemedBox(const Image& image, const Button* button, const UiPointerRouter& pointer,
                   ImDrawList& list, const ImVec2& lo, const ImVec2& hi, float scale) {
    const UiTheme& theme = UiTheme::Default();
    if (button && button->enabled()) {
        // A button: rounded and raised; held, it sinks onto its shadow.
        const bool held = pointer.Pressed() == button && button->interactable();
        const Color face = ButtonFace(*button, pointer, image.color(), theme);
        // Half the shorter side is the largest radius that fits: on a button 40 pixels high, a
        // scaled radius of 30 becomes 20 and the ends turn into half circles.
        const float radius =
            std::min(theme.buttonRadius * scale, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
        const float drop = held ? theme.pressedDrop * scale : 0.0f;
        // The shadow's offset shrinks by drop while the button is held, as the body moves down
        // towards it. Faint faces get no shadow, which would otherwise show through them.
        if (button->interactable() && image.color().a > 0.3f) {
            SoftShadow(list, lo, hi, radius, theme.shadowOffset * scale - drop,
                       theme.shadowSpread * scale * 0.5f, theme.shadow);
        }
        RoundedBody(
            list, {lo.x, lo.y + drop}, {hi.x, hi.y + drop}, radius, face,
            pointer.Hovered() == button ? WithAlpha(Color::White(), 0.35f) : theme.panelEdge);
        return;
    }
    // A panel: dark authored colours take the theme's panel colour, others keep their own.
    Color color = image.color();
    // The brightest channel decides, so a dark blue with 0.25 in its blue channel keeps its
    // colour. The theme's alpha comes along too, and the shadow test below then uses that one.
    if (std::max({color.r, color.g, color.b}) < 0.2f) color = theme.panel;
    const float radius =
        std::min(theme.panelRadius * scale, std::min(hi.x - lo.x, hi.y - lo.y) * 0.5f);
    if (color.a >= 0.5f) {
        SoftShadow(list, lo, hi, radius, theme.shadowOffset * scale, theme.shadowSpread * scale,
                   theme.shadow);
    }
    list.AddRectFilled(lo, hi, Pack(color), radius);
    list.AddRect(lo, hi, Pack(theme.panelEdge), radius, 0, 1.5f);
}

}  // namespace

void ImGuiUiDrawer::Draw(World& world, const UiPointerRouter& pointer, ImDrawList& list,
                         float screenHeight) {
    // DrawObject and DrawOpenDropdown flip y with this value, so it must be set before either
    // runs.
    _screenHeight = screenHeight;
    UiSystem& ui = UiSystem::Of(world);
    for (Canvas* canvas : ui.RootCanvases(world)) {
        if (canvas->IsActiveAndEnabled()) DrawObject(canvas->gameObject(), pointer, list);
    }
    // Runs after all canvases so that the open list covers widgets drawn by any of them.
    DrawOpenDropdown(pointer, list);
}

void ImGuiUiDrawer::DrawObject(GameObject& object, const UiPointerRouter& pointer,
                               ImDrawList& list) {
    // Ends the whole branch: the children of an inactive object are not visited.
    if (!object.ActiveInHierarchy()) return;
    ScreenQuad q;
    // An object without a RectTransform draws nothing itself, but its children are still visited
    // below.
    if (QuadOf(object, _screenHeight, q)) {
        const auto* button = object.GetComponent<Button>();
        // Reaches only images drawn through DrawImage; a themed box takes its state colours from
        // ButtonFace instead.
        const Color tint =
            button && button->enabled() ? ButtonTint(*button, pointer) : Color::White();

        const ImVec2 lo = q.Min(), hi = q.Max();
        const UiTheme& theme = UiTheme::Default();
        // Canvas units to pixels: the object's scale includes the canvas's scale factor.
        const float scale = std::abs(object.transform().LossyScale().y);
        const ImVec2 display = ImGui::GetIO().DisplaySize;
        // Checks that the bottom edge is level and the left edge vertical, within half a pixel.
        // The themed box is built from lo and hi alone, so a rotated rect would lose its angle
        // there.
        const bool upright = std::abs(q.ll.y - q.lr.y) < 0.5f && std::abs(q.ll.x - q.ul.x) < 0.5f;
        // An image covering the display, give or take a pixel, is left out of the themed look, so
        // a backdrop keeps square corners and its authored colour.
        const bool fullScreen =
            lo.x <= 1.0f && lo.y <= 1.0f && hi.x >= display.x - 1.0f && hi.y >= display.y - 1.0f;

        if (auto* image = object.GetComponent<Image>(); image && image->enabled()) {
            const std::string& path = image->sprite().path;
            // All conditions must hold for the themed box, which knows neither sprites nor partial
            // fills.
            if (path.empty() && upright && !fullScreen && image->fillAmount() >= 1.0f) {
                DrawThemedBox(*image, button, pointer, list, lo, hi, scale);
            } else {
                DrawImage(*image, q, Multiply(image->color(), tint), list, _sprites, _namedTexture);
            }
        } else if (button && button->enabled() && pointer.Pressed() == button) {
            // A button without an image still shows that it is held.
            list.AddQuadFilled(q.ll, q.lr, q.ur, q.ul, IM_COL32(0, 0, 0, 60));
        }

        const float h = hi.y - lo.y, w = hi.x - lo.x;

        if (auto* slider = object.GetComponent<Slider>(); slider && slider->enabled()) {
            const float dim = slider->interactable() ? 1.0f : 0.5f;
            // Sizes follow the rect's height: 50 pixels give a track 14 thick and a knob of radius
            // 22.5. The track never gets thinner than 4 pixels.
            const float track = std::max(4.0f, h * 0.28f);
            const float midY = (lo.y + hi.y) * 0.5f;
            const float knob = h * 0.45f;
            const float x0 = lo.x, x1 = hi.x;
            // The knob's centre travels the full width, so at either end half of the knob reaches
            // beyond the rect.
            const float fx = x0 + (x1 - x0) * slider->normalizedValue();
            list.AddRectFilled({x0, midY - track * 0.5f}, {x1, midY + track * 0.5f},
                               Pack(theme.track, dim), track * 0.5f);
            list.AddRectFilled({x0, midY - track * 0.5f}, {fx, midY + track * 0.5f},
                               Pack(theme.accent, dim), track * 0.5f);
            const bool held = pointer.Pressed() == slider;
            const bool hovered = pointer.Hovered() == slider;
            list.AddCircleFilled({fx, midY + theme.shadowOffset * scale * 0.5f}, knob,
                                 Pack(theme.shadow, dim));
            const Color face = held      ? Darker(Color::White(), 0.12f)
                               : hovered ? Color::White()
                                         : Darker(Color::White(), 0.04f);
            list.AddCircleFilled({fx, midY}, knob, Pack(face, dim));
            list.AddCircle({fx, midY}, knob * 0.55f, Pack(theme.accent, dim), 0, 3.0f * scale);
        }

        if (auto* dropdown = object.GetComponent<Dropdown>(); dropdown && dropdown->enabled()) {
            const float dim = dropdown->interactable() ? 1.0f : 0.5f;
            list.AddRectFilled(lo, hi, Pack({0.96f, 0.96f, 0.96f, 1.0f}, dim), h * 0.12f);
            list.AddRect(lo, hi, Pack({0.3f, 0.3f, 0.3f, 1.0f}, dim), h * 0.12f, 0, 1.5f);
            const float size = h * 0.55f;
            // The selected option's own text: no copy of it a frame.
            const auto& options = dropdown->options();
            // The empty test also protects the clamp below, which needs last to be at least 0.
            if (_font && !options.empty()) {
                const int last = static_cast<int>(options.size()) - 1;
                // A value out of range shows the nearest option: with three options, 7 shows the
                // last and -1 the first.
                const std::string& label =
                    options[static_cast<std::size_t>(std::clamp(dropdown->value(), 0, last))];
                list.AddText(_font, size, {lo.x + h * 0.3f, (lo.y + hi.y - size) * 0.5f},
                             Pack(Color::Black(), dim), label.c_str());
            }
            const float ax = hi.x - h * 0.5f, ay = (lo.y + hi.y) * 0.5f, s = h * 0.15f;
            // The third point has the larger y, which is lower on screen, so the arrow points
            // down.
            list.AddTriangleFilled({ax - s, ay - s * 0.6f}, {ax + s, ay - s * 0.6f},
                                   {ax, ay + s * 0.8f}, Pack({0.2f, 0.2f, 0.2f, 1.0f}, dim));
        }

        if (auto* picker = object.GetComponent<ColorPicker>(); picker && picker->enabled())
            DrawColorPicker(list, *picker, lo, hi, scale, theme);

        if (auto* text = object.GetComponent<Text>();
            text && text->enabled() && _font && !text->text().empty()) {
            const float size = std::max(1.0f, text->fontSize() * scale);
            const char* str = text->text().c_str();
            // Measured with the same wrap width w that both AddText calls use; a different width
            // would break lines elsewhere and put the aligned block in the wrong place.
            const ImVec2 extent = _font->CalcTextSizeA(size, FLT_MAX, w, str);
            const ImVec2 at = TextPosition(text->alignment(), lo, hi, extent);
            const float fade = InsideDisabledButton(object) ? 0.5f : 1.0f;
            const float drop = std::max(1.0f, theme.textShadowOffset * scale);
            // The shadow goes first so that the text covers it, and it takes the text's alpha so
            // that faded text does not leave a strong shadow.
            list.AddText(_font, size, {at.x, at.y + drop},
                         Pack(theme.textShadow, text->color().a * fade), str, nullptr, w);
            list.AddText(_font, size, at, Pack(text->color(), fade), str, nullptr, w);
        }
    }
    // Children are drawn in order, each with its whole subtree, so a later sibling covers an
    // earlier one.
    for (Transform* child : object.transform().Children())
        DrawObject(child->Owner(), pointer, list);
}

void ImGuiUiDrawer::DrawOpenDropdown(const UiPointerRouter& pointer, ImDrawList& list) {
    Dropdown* dropdown = pointer.OpenDropdown();
    // The dropdown may have been disabled or deactivated while its list was open, in which case no
    // list is drawn.
    if (!dropdown || !dropdown->IsActiveAndEnabled()) return;
    const int hovered = UiPointerRouter::OptionAt(*dropdown, pointer.PointerPosition());
    const int count = static_cast<int>(dropdown->options().size());
    for (int i = 0; i < count; ++i) {
        auto [lo, hi] = UiPointerRouter::OptionRect(*dropdown, i);
        // OptionRect works with y going up, so the top pixel edge comes from hi.y: on a screen 720
        // high, an option from y 100 to 140 is drawn from 580 to 620.
        const ImVec2 min(lo.x, _screenHeight - hi.y), max(hi.x, _screenHeight - lo.y);
        // The hover colour wins when the pointer is on the option already chosen.
        const Color back = i == hovered             ? Color{0.80f, 0.88f, 1.0f, 1.0f}
                           : i == dropdown->value() ? Color{0.90f, 0.90f, 0.92f, 1.0f}
                                                    : Color::White();
        list.AddRectFilled(min, max, Pack(back));
        list.AddRect(min, max, IM_COL32(80, 80, 80, 255));
        // Text size and left inset use the same shares of the height as the closed box, so labels
        // line up when an option is as high as the box.
        const float h = max.y - min.y, size = h * 0.55f;
        if (_font) {
            list.AddText(_font, size, {min.x + h * 0.3f, (min.y + max.y - size) * 0.5f},
                         IM_COL32(0, 0, 0, 255),
                         dropdown->options()[static_cast<std::size_t>(i)].c_str());
        }
    }
}

}  // namespace cardrive::platform
