#pragma once
// Automatic layout: horizontal, vertical and grid groups place their children; a content size
// fitter sizes its own rectangle to what its content wants; a layout element overrides a child's
// sizes. A rebuild runs the width pass, then the height pass (text heights follow their widths).
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/text/TextLayout.h"

namespace kyx {

class RectTransform;

class LayoutElement : public Component {
  public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

struct Padding {
    float left = 0, right = 0, top = 0, bottom = 0;
};

// Sizes an element wants along one axis.
struct LayoutSizes {
    float min = 0, preferred = 0, flexible = 0;
};

class LayoutGroup : public Component {
  public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // The group's own sizes from its children along an axis (0 x, 1 y).
    virtual LayoutSizes Calculate(int axis) = 0;
    // Places and sizes the children along an axis inside the group's current rectangle.
    virtual void SetChildren(int axis) = 0;

  protected:
    std::vector<RectTransform*> LayoutChildren() const;
    float AlignmentOnAxis(int axis) const;  // 0 start .. 1 end
    // Sets a child to the top-left-anchored position and size along one axis.
    static void SetChildAlongAxis(RectTransform* child, int axis, float pos, float size);
};

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = true, childControlHeight = true;
    bool childForceExpandWidth = true, childForceExpandHeight = true;
    bool reverseArrangement = false;
    LayoutSizes Calculate(int axis) override;
    void SetChildren(int axis) override;

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
  public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;
    LayoutSizes Calculate(int axis) override;
    void SetChildren(int axis) override;
    // Columns and rows for the current width and child count.
    std::pair<int, int> GridShape() const;
};

class ContentSizeFitter : public Component {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

namespace LayoutUtility {
// What an element wants along an axis: layout element, else its layout group, else its graphics.
LayoutSizes GetSizes(RectTransform* rect, int axis);
}  // namespace LayoutUtility

namespace LayoutRebuilder {
// Rebuilds every group and fitter under root (root included).
void RebuildTree(RectTransform* root);
inline void ForceRebuildLayoutImmediate(RectTransform* root) {
    RebuildTree(root);
}
}  // namespace LayoutRebuilder

}  // namespace kyx
