#pragma once

#include <functional>
#include <string>
#include <string_view>

struct ImDrawList;
struct ImFont;

namespace cardrive::platform {

class World;
class GameObject;
class GlSpriteCache;
class UiPointerRouter;

// Draws the UI models of a world with Dear ImGui's draw lists, each widget at its rect on the
// canvas (already scaled to the screen by the UI system's layout): images with their fill,
// texts with the game's font, sliders, dropdowns (with their open list on top), colour
// pickers and buttons with hovered, pressed and disabled looks. Every screen gets one theme
// (UiTheme): rounded panels with shadows, raised buttons, shadowed text, a full colour picker.
class ImGuiUiDrawer {
  public:
    // The GL texture of a named render target ("texture:minimap" sprites), 0 when none.
    using NamedTexture = std::function<unsigned(std::string_view)>;

    ImGuiUiDrawer(GlSpriteCache& sprites, NamedTexture namedTexture)
        : _sprites(sprites), _namedTexture(std::move(namedTexture)) {}

    void SetFont(ImFont* font) { _font = font; }
    // screenHeight turns the UI's y-up screen points into ImGui's y-down pixels.
    void Draw(World& world, const UiPointerRouter& pointer, ImDrawList& list, float screenHeight);

  private:
    void DrawObject(GameObject& object, const UiPointerRouter& pointer, ImDrawList& list);
    void DrawOpenDropdown(const UiPointerRouter& pointer, ImDrawList& list);

    GlSpriteCache& _sprites;
    NamedTexture _namedTexture;
    ImFont* _font = nullptr;
    float _screenHeight = 0.0f;
};

}  // namespace cardrive::platform
