#include "src/presentation/viewers/DiscardViewer.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "src/match/FactionManager.h"

using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {
constexpr float kRowHeight = 36;
}  // namespace

DiscardViewer* DiscardViewer::Create(GameObject* parent, Discard which, const ui::Placement& listAt,
                                     const ui::Placement& previewAt) {
    const std::string name = which == Discard::Discard1 ? "Discard1Tab" : "Discard2Tab";
    GameObject* root = &ui::Stretched(parent, name)->gameObject();
    root->SetActive(false);  // the list collects its minis when the window first shows it
    kyx::ScrollRect* scroll = ui::CreateScrollView(root, name + "Scroll", listAt);
    scroll->movementType = kyx::ScrollRect::MovementType::Clamped;
    scroll->gameObject().GetComponent<kyx::Image>()->color = kyx::Color::Clear();
    GameObject* minis = &scroll->content->gameObject();
    for (size_t i = 0; i < kRows; ++i) {
        GameObject& row = FF_MiniDesigner::Create(minis, "Mini" + std::to_string(i),
                                                  {{0, 1}, {}, {listAt.size.x - 28, kRowHeight}, {0, 1}})
                              ->gameObject();
        // The column's layout sizes its rows from this, not from their rectangles.
        row.AddComponent<kyx::LayoutElement>()->preferredHeight = kRowHeight;
        row.SetActive(false);
    }
    GameObject* preview = &ui::CreateRect(root, name + "Preview", previewAt)->gameObject();
    auto* group = preview->AddComponent<kyx::CanvasGroup>();
    group->alpha = 0;
    auto* face =
        FactionCardDesignerCanvas::Create(preview, "PreviewFace", {{0.5f, 0.5f}, {}, previewAt.size});
    preview->SetActive(false);

    auto* tab = root->AddComponent<DiscardViewer>();
    tab->discardMode = which;
    tab->disableOnStart = false;  // the window shows and hides its tabs
    tab->miniDesignersParent = minis;
    tab->bigCardGroup = group;
    tab->bigCardDesigner = face;
    return tab;
}

void DiscardViewer::Start() {
    // Not the base's start: the window may have filled the list before this tab's first frame.
    if (bigCardGroup && !cardShowing) bigCardGroup->alpha = 0;
}

void DiscardViewer::UpdateList() {
    const FactionManager* factions = FactionManager::instance;
    static const std::vector<FactionCard*> kNone;
    const std::vector<FactionCard*>& pile = !factions                          ? kNone
                                            : discardMode == Discard::Discard1 ? factions->p1Discard
                                                                               : factions->p2Discard;
    ShowInMinis(pile);
    // A card that left the pile is no longer pinned or hovered.
    auto inPile = [&](FactionCard* card) { return std::find(pile.begin(), pile.end(), card) != pile.end(); };
    if (!inPile(HighlightedCard())) UnselectCard();
    if (!inPile(HoveredCard())) SetHoveredCard(nullptr);
}
