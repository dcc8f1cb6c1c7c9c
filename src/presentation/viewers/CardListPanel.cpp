/*
 * Builds two card list dialogs in code, one with an accept button and one without, and keeps the
 * panel in step with the list component behind it. When that list reports a change, its ids are
 * turned into card objects from the catalogue, handed to the minis, and the first mini is pressed
 * so that the preview has a card. The buttons and the escape key act on the list component, not on
 * the panel.
 */
#include "src/presentation/viewers/CardListPanel.h"

#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCard.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizedText.h"

using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

constexpr float kPanelWidth = 760, kPanelHeight = 600, kMiniHeight = 40;

// A catalogue card as a card object the faces read; its object stays inactive.
FactionCard* CatalogueCard(GameObject* holder, const FactionCardData& data) {
    auto* card = GameObject::Create(data.cardID, holder)->AddComponent<FactionCard>();
    card->CopyTemplateValues(data);
    return card;
}

}  // namespace

// Both names share one builder and differ only in the flag for the accept button. This has to run
// before a dialog is asked for by either name.
void CardListPanel::RegisterTemplates() {
    kyx::DialogTemplates::Set("ConfirmDeckAlert", [](GameObject& root) { Build(root, true); });
    kyx::DialogTemplates::Set("CardListShowAlert", [](GameObject& root) { Build(root, false); });
}

void CardListPanel::Build(GameObject& root, bool accept) {
    const bool wasActive = root.activeSelf();
    root.SetActive(false);  // the list collects its minis when enabled, once they exist
    ui::MakeCanvas(root);   // the dialog service orders it over the ones before
    ui::CreateImage(&root, "Backdrop", {0, 0, 0, 0.55f}, {{0.5f, 0.5f}, {}, {4000, 4000}});
    GameObject* body = &ui::CreateImage(&root, "DialogPanel", {0.14f, 0.15f, 0.21f, 0.98f},
                                        {{0.5f, 0.5f}, {}, {kPanelWidth, kPanelHeight}})
                            ->gameObject();
    kyx::Text* title =
        ui::CreateText(body, "DialogTitle", "", 24, {{0.5f, 1}, {0, -18}, {kPanelWidth - 40, 60}, {0.5f, 1}});
    title->alignment = kyx::TextAnchor::UpperCenter;
    // 86 is kept clear above for the title and 84 below for the buttons, whose top edge is at 22 +
    // 44 = 66. That leaves 600 - 86 - 84 = 430 for the list, and the preview takes the same band.
    kyx::ScrollRect* scroll = ui::CreateScrollView(
        body, "CardListScroll", {{0, 1}, {20, -86}, {420, kPanelHeight - 86 - 84}, {0, 1}});
    scroll->movementType = kyx::ScrollRect::MovementType::Clamped;
    scroll->gameObject().GetComponent<kyx::Image>()->color = kyx::Color::Clear();
    GameObject* minis = &scroll->content->gameObject();
    for (size_t i = 0; i < kRows; ++i)
        // The column's layout stacks its rows by this height, not by their rectangles.
        FF_MiniDesigner::Create(minis, "Mini" + std::to_string(i),
                                {{0, 1}, {}, {400, kMiniHeight - 4}, {0, 1}})
            ->gameObject()
            .AddComponent<kyx::LayoutElement>()
            ->preferredHeight = kMiniHeight - 4;
    GameObject* preview =
        &ui::CreateRect(body, "Preview", {{1, 1}, {-20, -86}, {280, kPanelHeight - 86 - 84}, {1, 1}})
             ->gameObject();
    auto* group = preview->AddComponent<kyx::CanvasGroup>();
    auto* face =
        FactionCardDesignerCanvas::Create(preview, "PreviewFace", {{0.5f, 1}, {}, {260, 400}, {0.5f, 1}});

    auto* list = root.AddComponent<kyx::CardListShow>();
    auto* panel = root.AddComponent<CardListPanel>();
    panel->disableOnStart = false;
    panel->list = list;
    panel->title = title;
    panel->body = body;
    panel->miniDesignersParent = minis;
    panel->bigCardGroup = group;
    panel->bigCardDesigner = face;
    panel->holder_ = GameObject::Create("ListedCards", &root);
    panel->holder_->SetActive(false);
    // The listener holds a raw pointer to the panel, so its id is kept for OnDestroy to remove it
    // before the panel is gone.
    panel->listener_ = list->onListChanged.AddListener([panel] { panel->ListChanged(); });
    auto* keys = root.AddComponent<kyx::DialogKeys>();
    // Escape does the same as the back button, so it never accepts the list.
    keys->onEscape = [list] { list->Close(); };
    // The label starts empty because its text is bound to a localization key just below; x is the
    // offset from the middle of the bottom edge.
    auto button = [&](const char* name, const char* key, float x, kyx::Color color) {
        kyx::Button* b = ui::CreateButton(body, name, "", {{0.5f, 0}, {x, 22}, {200, 44}, {0.5f, 0}}, color);
        kyx::BindKey(b->gameObject().GetComponentInChildren<kyx::Text>(), key);
        return b;
    };
    if (accept) {
        kyx::Button* ok = button("DialogOk", "loc_but_ok", -120, {0.24f, 0.45f, 0.78f, 1});
        ok->onClick.AddListener([list] { list->Accept(); });
        keys->firstButton = ok;
    }
    // Alone, the back button is centred. Beside the accept button the two sit at -120 and 120, and
    // with a width of 200 each that leaves a gap of 40 between them.
    kyx::Button* back = button("DialogBack", "loc_but_back", accept ? 120.f : 0.f, {0.28f, 0.3f, 0.36f, 1});
    back->onClick.AddListener([list] { list->Close(); });
    if (!accept) keys->firstButton = back;
    // Comes last, when the minis, the list and the buttons are all in place. A root that was
    // handed over inactive stays inactive.
    root.SetActive(wasActive);
}

// Asks the list instead of keeping a flag, so a close by button or by key is seen here without
// further notice.
bool CardListPanel::IsOpen() const {
    return list && list->open;
}

void CardListPanel::Start() {
    // Not the base's start: the list may already be showing its cards.
    if (bigCardGroup) bigCardGroup->alpha = 0;
}

void CardListPanel::OnDestroy() {
    if (list && listener_ >= 0) list->onListChanged.RemoveListener(listener_);
}

void CardListPanel::ListChanged() {
    title->SetPlainText(list->titleText);
    // Has to come before the press below, which pins whatever card the first mini holds; when it
    // holds none, nothing is pressed.
    UpdateList();
    // The first card is pinned and previewed at once.
    if (!miniDesigners.empty() && miniDesigners.front()->currentCard) miniDesigners.front()->ButtonFunction();
}

// Replaces the card objects of the previous list. Each id gets an object of its own, so a card
// listed twice takes two rows. An unknown id leaves no gap: of three ids with the middle one
// unknown, the other two fill rows 0 and 1. Without a catalogue every id counts as unknown.
void CardListPanel::UpdateList() {
    for (FactionCard* card : cards_) GameObject::Destroy(&card->gameObject());
    cards_.clear();
    const kyx::PlayerData* catalogue = kyx::PlayerData::instance;
    for (const std::string& id : list->cardIds) {
        if (const FactionCardData* data = catalogue ? catalogue->GetFactionCardFromID(id) : nullptr)
            cards_.push_back(CatalogueCard(holder_, *data));
        else
            kyx::Debug::LogWarning("Card list: the catalogue has no card " + id + "; it is left out");
    }
    // Called even when no card was found, because the objects the minis were last given have just
    // been destroyed.
    ShowInMinis(cards_);
}

void CardListPanel::FrameUpdate() {
    FactionMiniList::FrameUpdate();
    // Only the height follows the list's scale. The backdrop is a sibling of the body, not its
    // child, so it keeps its full size while the panel unfolds.
    body->transform().localScale.y = list->listScale;
}
