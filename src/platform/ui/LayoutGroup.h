#pragma once

#include <glm/glm.hpp>
#include <vector>

#include "platform/core/Component.h"
#include "platform/data/TypeRegistry.h"

namespace cardrive::platform {

class RectTransform;

// Space kept free inside a layout group's rect, in local units.
struct LayoutPadding {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
    static void Reflect(StructBuilder<LayoutPadding>& type);
};

// Places the active children that have a RectTransform in sibling order, starting at the upper
// left corner of this object's rect, so a child appended later goes after the ones before it.
// The UI system arranges every frame; Arrange() may be called at once after adding children.
// One layout group per object.
class LayoutGroup : public Component {
  public:
    const LayoutPadding& padding() const { return _padding; }
    void SetPadding(const LayoutPadding& padding) { _padding = padding; }

    void Arrange();
    // The size the children need, padding included.
    glm::vec2 ContentSize() const { return _contentSize; }

    void OnEnable() override { Arrange(); }

  protected:
    // Places the children in order from the upper left corner of the padded area.
    virtual void Place(std::vector<RectTransform*>& children, const glm::vec2& topLeft) = 0;

    LayoutPadding _padding;
    glm::vec2 _contentSize{0.0f};

  private:
    std::vector<RectTransform*> _children;  // reused each arrangement
};

// Left to right; with "center", the row sits in the middle of the group's width, so a row of
// however many children a screen creates stays centred. Data fields: "padding", "spacing",
// "center".
class HorizontalLayoutGroup : public LayoutGroup {
  public:
    static void Reflect(TypeBuilder<HorizontalLayoutGroup>& type);
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }
    void SetCenter(bool center) { _center = center; }

  protected:
    void Place(std::vector<RectTransform*>& children, const glm::vec2& topLeft) override;

  private:
    float _spacing = 0.0f;
    bool _center = false;
};

// Top to bottom. Data fields: "padding", "spacing".
class VerticalLayoutGroup : public LayoutGroup {
  public:
    static void Reflect(TypeBuilder<VerticalLayoutGroup>& type);
    float spacing() const { return _spacing; }
    void SetSpacing(float spacing) { _spacing = spacing; }

  protected:
    void Place(std::vector<RectTransform*>& children, const glm::vec2& topLeft) override;

  private:
    float _spacing = 0.0f;
};

// Rows of equal cells, left to right then top to bottom; children take the cell size.
// Data fields: "padding", "cellSize", "spacing" (x, y), "columns" (0: as many as fit).
class GridLayoutGroup : public LayoutGroup {
  public:
    static void Reflect(TypeBuilder<GridLayoutGroup>& type);
    void SetCellSize(const glm::vec2& size) { _cellSize = size; }
    void SetSpacing(const glm::vec2& spacing) { _spacing = spacing; }
    void SetColumns(int columns) { _columns = columns; }

  protected:
    void Place(std::vector<RectTransform*>& children, const glm::vec2& topLeft) override;

  private:
    glm::vec2 _cellSize{100.0f, 100.0f};
    glm::vec2 _spacing{0.0f};
    int _columns = 0;
};

}  // namespace cardrive::platform
