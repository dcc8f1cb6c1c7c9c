/*
 * Builds small trees of layout groups and elements, forces a rebuild and compares the resulting
 * rectangles in canvas units. Sizes flow upward from the children's preferred, minimum and
 * flexible values, then the parent's room is shared out downward. Canvas y grows upward, so rows
 * stacked from the top are computed by subtracting from the parent's top edge. A change to a
 * layout setting is read back only after another ForceRebuildLayoutImmediate.
 */
#include "UiFixture.h"

using namespace kyx;
using kyx::test::UiTest;

namespace {

class LayoutTest : public UiTest {
  protected:
    // Makes a child whose wishes come from a LayoutElement instead of real content. Tests that
    // want a share of the spare width pass flexW; the minimum is left for the caller to set.
    RectTransform* Child(GameObject* parent, const char* name, float prefW, float prefH, float flexW = -1) {
        GameObject* o = GameObject::Create(name, parent);
        auto* rt = RectTransform::Of(o);
        auto* e = o->AddComponent<LayoutElement>();
        e->preferredWidth = prefW;
        e->preferredHeight = prefH;
        e->flexibleWidth = flexW;
        return rt;
    }
};

TEST_F(LayoutTest, VerticalGroupStacksFromTheTopWithPaddingAndSpacing) {
    RectTransform* panel = Box("Panel", {100, 100, 200, 400});
    auto* group = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    // Order is left, right, top, bottom.
    group->padding = {10, 10, 20, 0};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    RectTransform* a = Child(&panel->gameObject(), "A", 50, 30);
    RectTransform* b = Child(&panel->gameObject(), "B", 50, 40);
    GameObject* skipped = GameObject::Create("Skipped", &panel->gameObject());
    RectTransform::Of(skipped);
    // Had it been counted, even at zero height, it would have added another spacing of 5 to the
    // preferred height below.
    skipped->AddComponent<LayoutElement>()->ignoreLayout = true;
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // Widths fill the padded width (force expand); heights are preferred.
    EXPECT_EQ(a->CanvasRect(), (Rect{110, 500 - 20 - 30, 180, 30}));
    // The panel's top is at 100 + 400 = 500. A takes 450..480, and after the gap of 5 B takes
    // 405..445.
    EXPECT_EQ(b->CanvasRect(), (Rect{110, 500 - 20 - 30 - 5 - 40, 180, 40}));
    // Axis 1 is vertical. The sum is 95, far below the panel's real height of 400: the preferred
    // size comes from the content.
    EXPECT_EQ(LayoutUtility::GetSizes(panel, 1).preferred, 20 + 30 + 5 + 40);
}

TEST_F(LayoutTest, HorizontalGroupSharesSpareWidthByFlexibleAndAligns) {
    RectTransform* row = Box("Row", {0, 0, 300, 50});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    // With expansion off, spare width goes only to children that ask for it.
    group->childForceExpandWidth = false;
    group->childForceExpandHeight = false;
    group->spacing = 10;
    RectTransform* fixed = Child(&row->gameObject(), "Fixed", 80, 20);
    RectTransform* flex = Child(&row->gameObject(), "Flex", 50, 20, 1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_EQ(fixed->CanvasRect().width, 80);
    EXPECT_EQ(flex->CanvasRect().x, 90);
    // Preferred widths and spacing use 80 + 10 + 50 = 140 of 300; the spare 160 goes to the
    // flexible child, making 210.
    EXPECT_EQ(flex->CanvasRect().width, 300 - 80 - 10);
    // Without flexible children the block is placed by the alignment.
    flex->gameObject().GetComponent<LayoutElement>()->flexibleWidth = 0;
    // Now the spare 160 stays empty and the 140-wide block sits against the right edge, starting
    // at 160.
    group->childAlignment = TextAnchor::MiddleRight;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    EXPECT_EQ(flex->CanvasRect().x + flex->CanvasRect().width, 300);
    EXPECT_EQ(fixed->CanvasRect().x, 300 - 50 - 10 - 80);
    EXPECT_EQ(fixed->CanvasRect().y, 15);  // 20 high in 50, middle
}

TEST_F(LayoutTest, ShortOfRoomChildrenShrinkTowardTheirMinimum) {
    RectTransform* row = Box("Row", {0, 0, 150, 50});
    auto* group = row->gameObject().AddComponent<HorizontalLayoutGroup>();
    group->childForceExpandWidth = false;
    RectTransform* a = Child(&row->gameObject(), "A", 100, 20);
    RectTransform* b = Child(&row->gameObject(), "B", 100, 20);
    a->gameObject().GetComponent<LayoutElement>()->minWidth = 50;
    b->gameObject().GetComponent<LayoutElement>()->minWidth = 50;
    LayoutRebuilder::ForceRebuildLayoutImmediate(row);
    // The children prefer 200 and need at least 100. The room of 150 lies halfway, so each gets 50
    // + 0.5 * (100 - 50) = 75.
    EXPECT_EQ(a->CanvasRect().width, 75);
    EXPECT_EQ(b->CanvasRect().x, 75);
}

TEST_F(LayoutTest, GridFillsRowsThenColumnsAndFitterSizesContent) {
    RectTransform* grid = Box("Grid", {0, 0, 230, 10});
    // Box anchors at the bottom left. Pinning the top-left corner instead keeps the top at 720
    // while the fitter changes the height.
    grid->anchorMin = grid->anchorMax = {0, 1};
    grid->pivot = {0, 1};
    grid->anchoredPosition = {0, 0};
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    g->cellSize = {100, 50};
    g->spacing = {10, 5};
    g->padding = {5, 5, 5, 5};
    auto* fitter = grid->gameObject().AddComponent<ContentSizeFitter>();
    // Only the height follows the content; the width stays 230 and decides the number of columns.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    std::vector<RectTransform*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(RectTransform::Of(GameObject::Create("Cell", &grid->gameObject())));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    // Inside the padding 220 units are left: two cells and a gap take 210, three would take 320.
    // Five cells then need three rows, and the height becomes 170.
    EXPECT_EQ(g->GridShape(), (std::pair<int, int>{2, 3}));
    EXPECT_EQ(grid->CanvasRect().height, 5 + 3 * 50 + 2 * 5 + 5);
    float top = 720;
    EXPECT_EQ(cells[0]->CanvasRect(), (Rect{5, top - 5 - 50, 100, 50}));
    EXPECT_EQ(cells[1]->CanvasRect(), (Rect{115, top - 5 - 50, 100, 50}));
    // The fifth cell opens the third row, so it is back in the first column.
    EXPECT_EQ(cells[4]->CanvasRect(), (Rect{5, top - 5 - 3 * 50 - 2 * 5, 100, 50}));
    // A fixed count overrides the fit: three columns are laid out although they are wider than the
    // grid. Two rows then give a height of 115.
    g->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g->constraintCount = 3;
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_EQ(cells[2]->CanvasRect().x, 5 + 2 * 110);
    EXPECT_EQ(grid->CanvasRect().height, 5 + 2 * 50 + 5 + 5);
}

TEST_F(LayoutTest, GridWithZeroCellsDoesNotDivideByZero) {
    RectTransform* grid = Box("Grid", {0, 0, 200, 200});
    auto* g = grid->gameObject().AddComponent<GridLayoutGroup>();
    // Cells and spacing add up to a step of zero, which can't be used to divide the width. The
    // cells are expected in a single row.
    g->cellSize = {0, 0};
    for (int i = 0; i < 3; ++i) RectTransform::Of(GameObject::Create("Cell", &grid->gameObject()));
    LayoutRebuilder::ForceRebuildLayoutImmediate(grid);
    EXPECT_EQ(g->GridShape(), (std::pair<int, int>{3, 1}));
}

TEST_F(LayoutTest, FitterFollowsWrappedTextHeight) {
    RectTransform* panel = Box("Panel", {0, 0, 200, 10}, nullptr, false);
    auto* group = panel->gameObject().AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    panel->gameObject().AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    GameObject* label = GameObject::Create("Label", &panel->gameObject());
    RectTransform::Of(label);
    auto* text = label->AddComponent<Text>();
    text->fontSize = 20;
    text->text = "one";
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // Measured instead of written as a number, so the test doesn't depend on the font's line
    // height.
    float oneLine = panel->CanvasRect().height;
    text->text = "many words that cannot fit on a single line of two hundred units";
    LayoutRebuilder::ForceRebuildLayoutImmediate(panel);
    // More than 2.5 times one line means at least three lines, so the wrapped height has passed
    // from the text through the group to the fitter.
    EXPECT_GT(panel->CanvasRect().height, oneLine * 2.5f);
}

}  // namespace
