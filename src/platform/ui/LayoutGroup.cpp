/*
 * Positions child rectangles in a row, a column or a grid inside their parent's rectangle. Arrange
 * gathers the children that take part, works out the padded upper left corner and hands both to
 * the subclass's Place. Place moves the children through PutTopLeft and records in _contentSize
 * the space they need. The y axis points up, so moving down a layout means subtracting from y.
 */
#include "platform/ui/LayoutGroup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"

namespace cardrive::platform {

void LayoutPadding::Reflect(StructBuilder<LayoutPadding>& type) {
    type.Field("left", &LayoutPadding::left)
        .Field("right", &LayoutPadding::right)
        .Field("top", &LayoutPadding::top)
        .Field("bottom", &LayoutPadding::bottom);
}

void LayoutGroup::Arrange() {
    auto* own = gameObject().GetComponent<RectTransform>();
    // Place may count on this object having a RectTransform when it is called from here, as the
    // grid does.
    if (!own) return;
    std::vector<RectTransform*>& children = _children;
    children.clear();
    for (Transform* child : transform().Children()) {
        GameObject& object = child->Owner();
        // Inactive children and those awaiting destruction take no space, so the ones after them
        // close the gap.
        if (!object.activeSelf() || object.IsDestroyPending()) continue;
        if (auto* rect = object.GetComponent<RectTransform>()) children.push_back(rect);
    }
    const glm::vec2 min = own->LocalMin();
    const glm::vec2 size = own->Size();
    // The top edge is the lower edge plus the height. A rect with its minimum at (-200, -100) and
    // size 400x200, with left padding 10 and top padding 20, starts at (-190, 80).
    Place(children, {min.x + _padding.left, min.y + size.y - _padding.top});
}

namespace {

// Puts a child's upper left corner at `corner` of the group's local space.
void PutTopLeft(RectTransform& child, const glm::vec2& corner) {
    // The pivot is measured from the lower left, so its distance from the top is the remaining
    // share of the height. A 100x40 child with a central pivot and its corner at (0, 0) gets its
    // pivot at (50, -20).
    const glm::vec2 size = child.Size();
    const glm::vec2 pivot = child.pivot();
    child.SetLocalPivotPosition(
        {corner.x + size.x * pivot.x, corner.y - size.y * (1.0f - pivot.y)});
}

}  // namespace

void HorizontalLayoutGroup::Reflect(TypeBuilder<HorizontalLayoutGroup>& type) {
    type.Field("padding", &HorizontalLayoutGroup::_padding)
        .Field("spacing", &HorizontalLayoutGroup::_spacing)
        .Field("center", &HorizontalLayoutGroup::_center);
}

void HorizontalLayoutGroup::Place(std::vector<RectTransform*>& children, const glm::vec2& topLeft) {
    float x = topLeft.x;
    if (_center) {
        float row = 0.0f;
        for (std::size_t i = 0; i < children.size(); ++i)
            row += children[i]->Size().x + (i > 0 ? _spacing : 0.0f);
        const auto* own = gameObject().GetComponent<RectTransform>();
        const float room = own ? own->Size().x - _padding.left - _padding.right : row;
        // Three children 100 wide with spacing 10 form a row of 320, so in a room of 500 they
        // shift right by 90. A row wider than the room stays at the left padding and runs over on
        // the right.
        x += std::max(0.0f, (room - row) * 0.5f);
    }
    // Measuring from the shifted start keeps the centring offset out of the content size.
    const float start = x;
    float tallest = 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        if (i > 0) x += _spacing;
        PutTopLeft(*children[i], {x, topLeft.y});
        const glm::vec2 size = children[i]->Size();
        x += size.x;
        tallest = std::max(tallest, size.y);
    }
    _contentSize = {x - start + _padding.left + _padding.right,
                    tallest + _padding.top + _padding.bottom};
}

void VerticalLayoutGroup::Reflect(TypeBuilder<VerticalLayoutGroup>& type) {
    type.Field("padding", &VerticalLayoutGroup::_padding)
        .Field("spacing", &VerticalLayoutGroup::_spacing);
}

void VerticalLayoutGroup::Place(std::vector<RectTransform*>& children, const glm::vec2& topLeft) {
    float y = topLeft.y;
    float widest = 0.0f;
    for (std::size_t i = 0; i < children.size(); ++i) {
        // Spacing goes before every child but the first, so none trails the last one and the
        // content height needs no correction.
        if (i > 0) y -= _spacing;
        PutTopLeft(*children[i], {topLeft.x, y});
        const glm::vec2 size = children[i]->Size();
        y -= size.y;
        widest = std::max(widest, size.x);
    }
    // y has only gone down from the top, so the difference is the height of the children and the
    // gaps between them.
    _contentSize = {widest + _padding.left + _padding.right,
                    topLeft.y - y + _padding.top + _padding.bottom};
}

void GridLayoutGroup::Reflect(TypeBuilder<GridLayoutGroup>& type) {
    type.Field("padding", &GridLayoutGroup::_padding)
        .Field("cellSize", &GridLayoutGroup::_cellSize)
        .Field("spacing", &GridLayoutGroup::_spacing)
        .Field("columns", &GridLayoutGroup::_columns);
}

void GridLayoutGroup::Place(std::vector<RectTransform*>& children, const glm::vec2& topLeft) {
    int columns = _columns;
    if (columns <= 0) {
        auto* own = gameObject().GetComponent<RectTransform>();
        const float width = own->Size().x - _padding.left - _padding.right;
        const float step = _cellSize.x + _spacing.x;
        // The last column needs no spacing after it, so one spacing is added to the width before
        // dividing. A width of 320 with cells of 100 and spacing 10 gives 330 / 110 = 3 columns,
        // where 320 / 110 would give 2.
        columns = step > 0.0f ? static_cast<int>(std::floor((width + _spacing.x) / step)) : 1;
        // At least one column is kept even when a cell is wider than the group, as the count is a
        // divisor below.
        columns = std::max(columns, 1);
    }
    for (std::size_t i = 0; i < children.size(); ++i) {
        const int column = static_cast<int>(i) % columns;
        const int row = static_cast<int>(i) / columns;
        // The size must be set before the child is placed, because PutTopLeft reads it to find the
        // pivot.
        children[i]->SetSize(_cellSize);
        PutTopLeft(*children[i],
                   {topLeft.x + static_cast<float>(column) * (_cellSize.x + _spacing.x),
                    topLeft.y - static_cast<float>(row) * (_cellSize.y + _spacing.y)});
    }
    const int count = static_cast<int>(children.size());
    // A single row that is not full counts only the columns it uses.
    const int usedColumns = std::min(count, columns);
    // Rounds up so that a part-filled row counts: 7 children in 3 columns take (7 + 2) / 3 = 3
    // rows. Without children the content size is the padding alone.
    const int rows = count == 0 ? 0 : (count + columns - 1) / columns;
    _contentSize = {static_cast<float>(usedColumns) * _cellSize.x +
                        static_cast<float>(std::max(usedColumns - 1, 0)) * _spacing.x +
                        _padding.left + _padding.right,
                    static_cast<float>(rows) * _cellSize.y +
                        static_cast<float>(std::max(rows - 1, 0)) * _spacing.y + _padding.top +
                        _padding.bottom};
}

}  // namespace cardrive::platform
