/*
 * Works out how large UI elements want to be and places the children of layout groups to match. A
 * rebuild walks the tree from the root down, once for x and then once for y: at an object a fitter
 * sizes the rectangle, a group then reads that size and writes its children's anchors, sizes and
 * positions, and the walk descends. Wanted sizes flow upwards instead: Calculate asks GetSizes
 * about the children, and GetSizes calls Calculate on nested groups. No sizes are kept between
 * calls, so both directions read the rectangles as they stand at that moment.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kyx {
namespace {
float Get(Vector2 v, int axis) {
    return axis == 0 ? v.x : v.y;
}
void Set(Vector2& v, int axis, float value) {
    (axis == 0 ? v.x : v.y) = value;
}
}  // namespace

// ---- sizes

namespace LayoutUtility {
// An enabled group hides the object's own graphics; a disabled one is treated as absent, so the
// graphics count again.
LayoutSizes GetSizes(RectTransform* rect, int axis) {
    LayoutSizes s;
    GameObject& o = rect->gameObject();
    LayoutGroup* group = o.GetComponent<LayoutGroup>();
    if (group && group->enabled()) {
        s = group->Calculate(axis);
    } else {
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (!g || !g->enabled()) continue;
            float p = axis == 0 ? g->preferredWidth() : g->preferredHeight();
            // A negative preferred size means the graphic has no wish. With several graphics the
            // largest wins.
            if (p >= 0) s.preferred = std::max(s.preferred, p);
        }
    }
    if (auto* e = o.GetComponent<LayoutElement>(); e && e->enabled()) {
        float mn = axis == 0 ? e->minWidth : e->minHeight;
        float pr = axis == 0 ? e->preferredWidth : e->preferredHeight;
        float fl = axis == 0 ? e->flexibleWidth : e->flexibleHeight;
        // The element's fields default to -1, so a value below zero leaves the computed size
        // alone, while an explicit 0 does override it.
        if (mn >= 0) s.min = mn;
        if (pr >= 0) s.preferred = pr;
        if (fl >= 0) s.flexible = fl;
    }
    // Keeps preferred at or above min, which the shrinking in SetChildren relies on: min 50 with
    // preferred 20 gives preferred 50.
    s.preferred = std::max(s.preferred, s.min);
    return s;
}
}  // namespace LayoutUtility

// ---- group helpers

std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    // Sizing and placing both go through this list, so an object skipped here takes neither room
    // nor spacing.
    std::vector<RectTransform*> out;
    for (auto& child : gameObject().children()) {
        if (!child->activeSelf() || child->destroyed()) continue;
        auto* rt = child->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* e = child->GetComponent<LayoutElement>(); e && e->enabled() && e->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Reads the anchor as row * 3 + column. Value 5 gives 5 % 3 = 2, so 1.0 on x, and 5 / 3 = 1, so
// 0.5 on y; the integer division is intended.
float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

void LayoutGroup::SetChildAlongAxis(RectTransform* child, int axis, float pos, float size) {
    // pos is from the parent's top-left edge, inward (right for x, down for y).
    Set(child->anchorMin, axis, axis == 0 ? 0.f : 1.f);
    // With both anchors on the same edge the anchor span is zero, so sizeDelta is the whole size.
    Set(child->anchorMax, axis, axis == 0 ? 0.f : 1.f);
    Set(child->sizeDelta, axis, size);
    float pivot = Get(child->pivot, axis);
    // anchoredPosition locates the pivot, not the edge, and y points up. On y, pos 10, size 40 and
    // pivot 0.5 give -10 - 20 = -30.
    if (axis == 0)
        child->anchoredPosition.x = pos + size * pivot;
    else
        child->anchoredPosition.y = -pos - size * (1 - pivot);
}

// ---- horizontal and vertical

LayoutSizes HorizontalOrVerticalLayoutGroup::Calculate(int axis) {
    // Along the group's direction the children's sizes add up; across it the largest child
    // decides. Padding is in the totals from the start, so an empty group still wants its padding.
    auto children = LayoutChildren();
    bool along = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    LayoutSizes total{pad, pad, 0};
    for (RectTransform* c : children) {
        LayoutSizes s = LayoutUtility::GetSizes(c, axis);
        // A child whose size the group doesn't control counts with its current size as both min
        // and preferred, so it can't be squeezed.
        if (!control) {
            float current = Get(c->size(), axis);
            s.min = s.preferred = current;
            s.flexible = 0;
        }
        // Comes after the reset above, so forced expansion also gives uncontrolled children a
        // share of the spare room.
        if (expand) s.flexible = std::max(s.flexible, 1.f);
        if (along) {
            total.min += s.min;
            total.preferred += s.preferred;
            total.flexible += s.flexible;
        } else {
            total.min = std::max(total.min, s.min + pad);
            total.preferred = std::max(total.preferred, s.preferred + pad);
            total.flexible = std::max(total.flexible, s.flexible);
        }
    }
    // Gaps lie only between children. Padding 10, children of 30 and 50 and spacing 5 prefer 10 +
    // 80 + 5 = 95.
    if (along && children.size() > 1) {
        total.min += spacing * static_cast<float>(children.size() - 1);
        total.preferred += spacing * static_cast<float>(children.size() - 1);
    }
    return total;
}

// Works from the group's current size, so that size has to be settled before the call. Reversing
// changes the order of placement only, not the totals.
void HorizontalOrVerticalLayoutGroup::SetChildren(int axis) {
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    RectTransform* self = RectTransform::Of(&gameObject());
    float available = Get(self->size(), axis);
    bool along = (axis == 1) == vertical_;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    float padStart = axis == 0 ? padding.left : padding.top;
    float padSum = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float align = AlignmentOnAxis(axis);

    // Across the direction the children don't compete: a controlled child fills the inner room if
    // it may stretch, else takes its preferred size up to that room, but doesn't go below its min.
    if (!along) {
        float inner = available - padSum;
        for (RectTransform* c : children) {
            LayoutSizes s = LayoutUtility::GetSizes(c, axis);
            float size =
                control ? std::max(s.min, (expand || s.flexible > 0) ? inner : std::min(s.preferred, inner))
                        : Get(c->size(), axis);
            // With inner 100, size 40 and centre alignment the child starts 30 in. A child larger
            // than inner makes the term negative and sticks out according to the alignment.
            SetChildAlongAxis(c, axis, padStart + (inner - size) * align, size);
        }
        return;
    }

    // The totals include padding and spacing, so they compare directly with the full available
    // length.
    LayoutSizes total = Calculate(axis);
    float pos = padStart;
    float surplus = available - total.preferred;
    // Between min and preferred when short; flexible shares of what is left when long.
    float minToPref = 0;
    // With min 60, preferred 100 and 80 available this is 0.5, so children end halfway between
    // their two sizes. Below the total min it stays 0, and the row runs past the end. The test
    // also avoids dividing by zero.
    if (total.preferred > total.min)
        minToPref = Clamp01((available - total.min) / (total.preferred - total.min));
    // A surplus of 60 over a total flexible of 3 gives 20 per unit, so a child with flexible 2
    // grows by 40.
    float flexUnit = (surplus > 0 && total.flexible > 0) ? surplus / total.flexible : 0;
    // Alignment moves the row as a whole only when no child absorbs the surplus.
    if (surplus > 0 && total.flexible <= 0) pos += surplus * align;
    for (RectTransform* c : children) {
        LayoutSizes s = LayoutUtility::GetSizes(c, axis);
        float current = Get(c->size(), axis);
        if (!control) s.min = s.preferred = current;
        if (expand) s.flexible = std::max(s.flexible, 1.f);
        if (!control) {
            // An uncontrolled child keeps its size; the surplus widens the cell around it instead,
            // and it is aligned inside that cell. A child of 40 in a cell of 100 starts 30 in when
            // centred.
            float cell = s.preferred + (surplus > 0 ? s.flexible * flexUnit : 0);
            SetChildAlongAxis(c, axis, pos + (cell - current) * align, current);
            pos += cell + spacing;
            continue;
        }
        float size = surplus >= 0 ? s.preferred + s.flexible * flexUnit : Lerp(s.min, s.preferred, minToPref);
        SetChildAlongAxis(c, axis, pos, size);
        pos += size + spacing;
    }
}

// ---- grid

std::pair<int, int> GridLayoutGroup::GridShape() const {
    int n = static_cast<int>(LayoutChildren().size());
    if (n == 0) return {0, 0};
    int cols = 1, rows = 1;
    if (constraint == Constraint::FixedColumnCount) {
        cols = std::max(1, constraintCount);
        // Integer division rounded up: 7 children in 3 columns need 3 rows.
        rows = (n + cols - 1) / cols;
    } else if (constraint == Constraint::FixedRowCount) {
        rows = std::max(1, constraintCount);
        cols = (n + rows - 1) / rows;
    } else {
        RectTransform* self = const_cast<GridLayoutGroup*>(this)->gameObject().GetComponent<RectTransform>();
        float width = self ? self->size().x : 0;
        // One extra spacing is added because n cells have only n - 1 gaps, and the small constant
        // absorbs rounding. Width 320 with cells of 100 and spacing 10 gives 330.001 / 110, so 3
        // columns.
        float inner = width - padding.left - padding.right + spacing.x + 0.001f;
        float step = cellSize.x + spacing.x;
        // At least one column even when the cell is wider than the group, and no more columns than
        // children. A step of zero or less can't be divided by, so all children go in one row.
        cols =
            step > 0 ? static_cast<int>(std::clamp(std::floor(inner / step), 1.f, static_cast<float>(n))) : n;
        rows = (n + cols - 1) / cols;
    }
    return {cols, rows};
}

LayoutSizes GridLayoutGroup::Calculate(int axis) {
    int n = static_cast<int>(LayoutChildren().size());
    float pad = axis == 0 ? padding.left + padding.right : padding.top + padding.bottom;
    float cell = axis == 0 ? cellSize.x : cellSize.y, gap = axis == 0 ? spacing.x : spacing.y;
    int count = 0;
    // The wanted width can't depend on the current width, so a flexible grid prefers a near-square
    // shape (7 children give 3 columns) and accepts a single column as its min.
    if (axis == 0) {
        if (constraint == Constraint::FixedColumnCount)
            count = std::min(n, std::max(1, constraintCount));
        else if (constraint == Constraint::FixedRowCount)
            count = n == 0 ? 0 : (n + std::max(1, constraintCount) - 1) / std::max(1, constraintCount);
        else
            count = n == 0 ? 0 : static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
        LayoutSizes s;
        float minCount = constraint == Constraint::Flexible ? std::min(1, n) : count;
        s.min = pad + minCount * cell + std::max(0.f, minCount - 1) * gap;
        s.preferred = pad + count * cell + std::max(0, count - 1) * gap;
        return s;
    }
    // The row count of a flexible grid follows from the current width, so the width has to be set
    // before the height is asked for.
    count = GridShape().second;
    float size = pad + count * cell + std::max(0, count - 1) * gap;
    return {size, size, 0};
}

void GridLayoutGroup::SetChildren(int axis) {
    auto children = LayoutChildren();
    auto [cols, rows] = GridShape();
    // No children; this also keeps the modulo and division below from dividing by zero.
    if (cols == 0) return;
    RectTransform* self = RectTransform::Of(&gameObject());
    Vector2 size = self->size();
    float usedW = cols * cellSize.x + (cols - 1) * spacing.x,
          usedH = rows * cellSize.y + (rows - 1) * spacing.y;
    // The block of cells is aligned as a whole, so an incomplete last row starts at the same edge
    // as the others.
    float startX = padding.left + (size.x - padding.left - padding.right - usedW) * AlignmentOnAxis(0);
    float startY = padding.top + (size.y - padding.top - padding.bottom - usedH) * AlignmentOnAxis(1);
    for (size_t i = 0; i < children.size(); ++i) {
        int k = static_cast<int>(i);
        // Index 4 lands in column 1, row 1 when filling rows of 3, and in column 2, row 0 when
        // filling columns of 2.
        int col = startAxis == Axis::Horizontal ? k % cols : k / rows;
        int row = startAxis == Axis::Horizontal ? k / cols : k % rows;
        if (axis == 0)
            SetChildAlongAxis(children[i], 0, startX + col * (cellSize.x + spacing.x), cellSize.x);
        else
            SetChildAlongAxis(children[i], 1, startY + row * (cellSize.y + spacing.y), cellSize.y);
    }
}

// ---- rebuild

namespace LayoutRebuilder {
namespace {
// Parents come before children because a child's size can depend on its parent's. A fitter on a
// grouped child therefore runs after the group has sized that child, and its size wins.
void Pass(RectTransform* rt, int axis) {
    GameObject& o = rt->gameObject();
    if (!o.activeInHierarchy()) return;
    if (auto* f = o.GetComponent<ContentSizeFitter>(); f && f->enabled()) {
        auto mode = axis == 0 ? f->horizontalFit : f->verticalFit;
        if (mode != ContentSizeFitter::FitMode::Unconstrained) {
            LayoutSizes s = LayoutUtility::GetSizes(rt, axis);
            rt->SetSizeWithCurrentAnchors(axis,
                                          mode == ContentSizeFitter::FitMode::MinSize ? s.min : s.preferred);
        }
    }
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) g->SetChildren(axis);
    for (size_t i = 0; i < o.children().size(); ++i)
        if (auto* child = o.children()[i]->GetComponent<RectTransform>()) Pass(child, axis);
}
}  // namespace

// The x pass covers the whole tree before y begins, since wanted heights may depend on widths set
// anywhere below the root. A null root is ignored, and an inactive object ends the walk for its
// subtree.
void RebuildTree(RectTransform* root) {
    if (!root) return;
    Pass(root, 0);
    Pass(root, 1);
}
}  // namespace LayoutRebuilder

}  // namespace kyx
