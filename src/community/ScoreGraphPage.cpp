/*
 * Builds the page around the score graph and turns recorded steps into lines of text.
 * BuildScoreGraphPage creates the plotting area, two deck strips and the round details, stores
 * them in the Window_Graph it returns, and gives that graph ActionLine to call for a heading or a
 * step. ActionLine makes a bare row and lets its panel fill it from StepLineOf; a step with
 * nothing to show destroys its row and reports null. The deck strips are filled by the graph
 * through SetFactionCards, and they open the full card list when pressed.
 */
#include "src/community/ScoreGraphPage.h"

#include "engine/core/Strings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/FactionCatalogue.h"
#include "src/account/PlayerData.h"
#include "src/presentation/faces/CardDesignerManager.h"
#include "src/community/ScoreGraph.h"
#include "src/recording/RecordModel.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/content/ArtLoaderManager.h"
#include "src/services/localization/LocalizationManager.h"
#include "src/services/settings/SettingsManager.h"

namespace kyx {

namespace {

using Placement = UIFactory::Placement;

constexpr Color kMuted{0.7f, 0.72f, 0.78f, 1}, kHeading{0.14f, 0.15f, 0.155f, 1},
    kStrip{0.13f, 0.14f, 0.18f, 1}, kEmptySlot{0.2f, 0.21f, 0.26f, 1};
// Two lists of 184 centred 190 apart leave a gap of 6 between the sides.
constexpr float kLineHeight = 20, kHeadingHeight = 40, kTwoLineHeight = 36, kListWidth = 184;

// The icons' colours by kind of line (the lines' icons have no pictures of their own).
constexpr Color kMovePhase{0.55f, 0.75f, 1, 1}, kFactionPhase{0.95f, 0.7f, 0.3f, 1},
    kDraw{0.6f, 0.85f, 0.6f, 1}, kMove{0.5f, 0.7f, 0.95f, 1}, kRevive{0.75f, 0.55f, 0.95f, 1},
    kKill{0.9f, 0.35f, 0.35f, 1}, kProtect{0.4f, 0.85f, 0.85f, 1}, kValue{0.95f, 0.85f, 0.4f, 1},
    kShuffle{0.8f, 0.8f, 0.8f, 1}, kSwap{0.95f, 0.6f, 0.8f, 1}, kDupe{0.6f, 0.95f, 0.95f, 1},
    kFactPlay{1, 0.55f, 0.25f, 1}, kLasting{0.85f, 0.85f, 0.95f, 1};

// "name (value)" of the catalogue's community card of that id; nothing when it is not there.
std::optional<std::string> CommunityCard(const std::string& cardId) {
    // The id is cut to its card part first, because the catalogue is searched without the copy's
    // suffix. The value shown is the catalogue's, not one the card reached during the match.
    PlayerData* hub = PlayerData::instance;
    const CommunityCardValues* card =
        hub ? hub->GetCommunityCardValuesFromID(MatchHistoryActionPanel::TrimCardCopyID(cardId)) : nullptr;
    if (!card) return std::nullopt;
    return card->cardName + " " + MatchHistoryActionPanel::ReturnCardValue(*card);
}

// Unlike a community card's, this id is looked up whole. No player data, no card in the step or an
// unknown id all give nothing.
std::optional<std::string> FactionCardName(const RecordMatchAction& step) {
    const PlayerData* hub = PlayerData::instance;
    const FactionCardData* card =
        hub && step.factionCardData ? hub->GetFactionCardFromID(step.factionCardData->cardID) : nullptr;
    if (!card) return std::nullopt;
    return card->cardName;
}

// The last field marks the look as a heading, which makes Initialize use the taller layout with
// the larger icon.
StepLineLook Heading(const char* key, Color icon) {
    return {"<color=#FFFFFFFF>" + Localized(key) + "</color>", icon, true};
}

// A long name or step shrinks to its one line instead of running into the next.
void OneLine(Text& text, float size) {
    // With wrapping on, a long text could break into a second line instead of shrinking, so both
    // settings are needed.
    text.enableWordWrapping = false;
    text.enableAutoSizing = true;
    text.fontSizeMin = 7;
    text.fontSizeMax = size;
}

// One step line under a side's list: its icon and its text.
GameObject* ActionLine(GameObject* parent, const RecordMatchAction* step) {
    if (!parent) return nullptr;
    Image* background =
        UIFactory::CreateImage(parent, "Step", {0, 0, 0, 0}, {{0.5f, 1}, {}, {kListWidth - 14, kLineHeight}});
    background->raycastTarget = false;
    auto* line = background->gameObject().AddComponent<MatchHistoryActionPanel>();
    line->background = background;
    line->icon = UIFactory::CreateImage(&background->gameObject(), "Icon", Color::White(),
                                        {{0, 0.5f}, {2, 0}, {12, 12}, {0, 0.5f}});
    line->icon->raycastTarget = false;
    // The icon covers x 2 to 14 and the text x 18 to 160, inside a row 170 wide.
    line->text = UIFactory::CreateText(&background->gameObject(), "Text", "", 12,
                                       {{0, 0.5f}, {18, 0}, {kListWidth - 42, kLineHeight}, {0, 0.5f}},
                                       Color::White(), TextAnchor::MiddleLeft);
    line->text->raycastTarget = false;
    // Must be added before Initialize, which looks for this component to raise the height of
    // headings and of steps with two lines.
    background->gameObject().AddComponent<LayoutElement>()->preferredHeight = kLineHeight;
    // When Initialize returns false it has already destroyed the row, so null is returned and the
    // graph does not keep a pointer to it.
    return line->Initialize(step, step == nullptr) ? &background->gameObject() : nullptr;
}

// A deck strip at that place on the page.
MatchHistoryFactionCards* DeckStrip(GameObject* page, const std::string& name, float x) {
    Button* button = UIFactory::CreateButton(page, name, "", {{0, 1}, {x, -262}, {255, 76}, {0, 1}}, kStrip);
    GameObject* root = &button->gameObject();
    auto* strip = root->AddComponent<MatchHistoryFactionCards>();
    // The outline is there from the start but transparent; the pointer handlers change nothing but
    // its colour.
    strip->outline = root->AddComponent<Outline>();
    strip->outline->effectColor = {1, 1, 1, 0};
    strip->outline->effectDistance = {2, -2};
    for (size_t i = 0; i < strip->images.size(); ++i) {
        // Slots 44 wide stand 48 apart: the first covers x 6 to 50 and the next starts at 54. They
        // take no pointer, so that the button beneath them gets it.
        Image* slot =
            UIFactory::CreateImage(root, "Picture", kEmptySlot,
                                   {{0, 0.5f}, {6 + 48.f * static_cast<float>(i), 0}, {44, 64}, {0, 0.5f}});
        slot->raycastTarget = false;
        slot->preserveAspect = true;
        strip->images[i] = slot;
    }
    strip->factionIcon =
        UIFactory::CreateImage(root, "FactionIcon", Color::White(), {{0, 1}, {108, -12}, {16, 16}, {0, 1}});
    strip->factionIcon->raycastTarget = false;
    strip->factionTxt =
        UIFactory::CreateText(root, "FactionName", "", 14, {{0, 1}, {130, -10}, {118, 20}, {0, 1}},
                              Color::White(), TextAnchor::MiddleLeft);
    strip->factionTxt->raycastTarget = false;
    strip->deckName = UIFactory::CreateText(root, "DeckName", "", 13, {{0, 0}, {108, 10}, {140, 36}, {0, 0}},
                                            kMuted, TextAnchor::MiddleLeft);
    strip->deckName->raycastTarget = false;
    OneLine(*strip->deckName, 13);
    button->onClick.AddListener([strip] { strip->ButtonPressed(); });
    return strip;
}

}  // namespace

// An empty result means that the step gets no line at all. Most kinds of step need their card in
// the catalogue, and an unknown card drops the line rather than showing a bare id.
std::optional<StepLineLook> StepLineOf(const RecordMatchAction* step) {
    if (!step) return Heading("loc_txt_matchhistory_movephase", kMovePhase);
    using K = RecordActionType;
    const std::optional<RecordCardData>& data = step->cardData;
    auto card = [&]() -> std::optional<std::string> {
        return data ? CommunityCard(data->cardID) : std::nullopt;
    };
    // " > key: name (value)" and what follows it; nothing when the card is not in the catalogue.
    auto line = [&](const char* key, Color icon,
                    const std::string& more = {}) -> std::optional<StepLineLook> {
        std::optional<std::string> named = card();
        if (!named) return std::nullopt;
        return StepLineLook{" > " + Localized(key) + ": " + *named + more, icon};
    };
    switch (step->action) {
        case K::CommDraw:
            return line("loc_txt_matchhistory_draw", kDraw);
        case K::CommMove: {
            // A card name can come back only if the step has card data, so the position can be
            // read below without another check. Position 3 puts "3" between the colon and the
            // card's name.
            std::optional<std::string> named = card();
            if (!named) return std::nullopt;
            return StepLineLook{" > " + Localized("loc_txt_matchhistory_move") + ": " +
                                    std::to_string(data->position) + " " + *named,
                                kMove};
        }
        case K::CommRevive:
            return line("loc_txt_matchhistory_revive", kRevive);
        case K::CommKill:
            return line("loc_txt_matchhistory_kill", kKill);
        case K::CommProtect:
            return line("loc_txt_matchhistory_protect", kProtect);
        case K::CommValueAdd:
        case K::CommValueChange:
            // Both kinds show the catalogue value first and the step's score after the arrow.
            // Without card data the added text is empty, and no line results anyway.
            return line("loc_txt_matchhistory_valuechange", kValue,
                        data ? " -> (<color=#FFFFFFFF>" + std::to_string(data->score) + "</color>)" : "");
        // A shuffle concerns no single card, so this line does not depend on the catalogue.
        case K::CommShuffle:
            return StepLineLook{" > " + Localized("loc_txt_matchhistory_shuffle"), kShuffle};
        case K::CommSwap: {
            // The second card of a swap is identified by the fatherID. It is looked up here and
            // the first one inside line, so both must be known for the swap to show.
            std::optional<std::string> second = data ? CommunityCard(data->fatherID) : std::nullopt;
            if (!second) return std::nullopt;
            // The line break is what Initialize looks for to choose the two-line height; the
            // spaces after it indent the second card.
            return line("loc_txt_matchhistory_swap", kSwap, " -> \n                " + *second);
        }
        case K::CommDupe:
            return line("loc_txt_matchhistory_duplicate", kDupe);
        case K::FactDraw:
            // The draw of faction cards is shown as the heading of the faction phase, not as a
            // step of its own.
            return Heading("loc_txt_matchhistory_factionphase", kFactionPhase);
        case K::FactPlay:
        case K::LECPlay:
            // Both kinds show the card's name alone and differ in the icon's colour.
            if (std::optional<std::string> name = FactionCardName(*step))
                return StepLineLook{*name, step->action == K::FactPlay ? kFactPlay : kLasting};
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

// With initMovePhase the action is ignored and the move phase heading is shown; a null action
// gives the same heading. After false the panel is being destroyed and must not be used.
bool MatchHistoryActionPanel::Initialize(const RecordMatchAction* action, bool initMovePhase) {
    std::optional<StepLineLook> look = StepLineOf(initMovePhase ? nullptr : action);
    if (!look) {
        GameObject::Destroy(&gameObject());
        return false;
    }
    if (text) {
        text->text = look->text;
        OneLine(*text, look->heading ? 13 : 12);
    }
    if (icon) icon->color = look->iconColor;
    const bool twoLines = look->text.find('\n') != std::string::npos;
    // A heading is 40 high, a text with a line break 36 and a plain step 20; being a heading takes
    // precedence over a line break.
    const float height = look->heading ? kHeadingHeight : twoLines ? kTwoLineHeight : kLineHeight;
    if (look->heading) {
        if (background) background->color = kHeading;
        if (icon) RectTransform::Of(&icon->gameObject())->sizeDelta = {32, 32};
        if (text) {
            // The icon grown to 32 ends at x 34, so the text moves from 18 to 40. Its width of 120
            // keeps its right end at 160, as on a plain line.
            RectTransform* rect = RectTransform::Of(&text->gameObject());
            rect->anchoredPosition.x = 40;
            rect->sizeDelta = {kListWidth - 64, height};
        }
    } else if (twoLines && text) {
        RectTransform::Of(&text->gameObject())->sizeDelta.y = height;
    }
    RectTransform::Of(&gameObject())->sizeDelta.y = height;
    // The preferred height is kept equal to the row's own, so a layout that goes by it leaves
    // enough room for the taller rows.
    if (auto* layout = gameObject().GetComponent<LayoutElement>()) layout->preferredHeight = height;
    return true;
}

std::string MatchHistoryActionPanel::ReturnCardValue(const CommunityCardValues& card) {
    return " (<color=#FFFFFFFF>" + std::to_string(card.value) + "</color>)";
}

std::string MatchHistoryActionPanel::TrimCardCopyID(const std::string& cardId) {
    // A shorter id is returned whole, since substr stops at the end of the text. "ABCDEFGH_2"
    // becomes "ABCDEFGH".
    return cardId.substr(0, 8);
}

// The title and the whole deck are kept for ButtonPressed, also when the strip ends up hidden. It
// can be called again for another deck, so each part is set anew.
void MatchHistoryFactionCards::SetFactionCards(const std::string& deckTitle,
                                               const std::vector<std::string>& cards, Factions faction) {
    factionCards = cards;
    key = deckTitle;
    if (deckName) deckName->SetPlainText(deckTitle);
    const Color color = FactionColor(faction);
    if (factionTxt) {
        factionTxt->SetPlainText(UpperText(FactionWireText(faction)));
        factionTxt->color = color;
    }
    if (factionIcon) {
        const CardDesignerManager* faces = CardDesignerManager::Instance();
        // The faction's number is the index into the icons. Without the card faces or past the end
        // of the list, the sprite is cleared, so no earlier faction's icon remains.
        const auto f = static_cast<size_t>(faction);
        factionIcon->sprite = faces && f < faces->factionCards.factionIcon.size()
                                  ? faces->factionCards.factionIcon[f]
                                  : nullptr;
        factionIcon->color = color;
    }
    // A deck of two cards or fewer hides the strip. The line after this one shows it again for a
    // larger deck, since an earlier call may have hidden it.
    if (cards.size() <= 2) return gameObject().SetActive(false);
    gameObject().SetActive(true);
    // The slots are emptied first, because a deck with fewer legendary cards would otherwise keep
    // pictures of the deck before it.
    for (Image* slot : images)
        if (slot) {
            slot->sprite = nullptr;
            slot->color = kEmptySlot;
        }
    // The legendary cards from the end of the deck, the last one first.
    const PlayerData* hub = PlayerData::instance;
    size_t shown = 0;
    // With two slots, a deck whose legendary cards are A, B and C in that order shows C, then B.
    // Cards that are unknown or of another rarity use up no slot.
    for (auto id = cards.rbegin(); id != cards.rend() && shown < images.size(); ++id) {
        const FactionCardData* card = hub ? hub->GetFactionCardFromID(*id) : nullptr;
        if (!card || card->rarity != Rarities::legendary) continue;
        if (Image* slot = images[shown++]) {
            slot->sprite = ArtLoaderManager::GetFactionCardArt(FactionCodeName(card->faction),
                                                               RarityName(card->rarity), card->cardName);
            // A card without a picture still marks its slot, with the faction's colour in place of
            // the art.
            slot->color = slot->sprite ? Color::White() : color;
        }
    }
}

void MatchHistoryFactionCards::ButtonPressed() {
    // The list shown is the full deck, including the cards that have no picture on the strip.
    KyxAlertManager::CreateCardListShowAlert(key, factionCards);
}

void MatchHistoryFactionCards::OnPointerEnter(PointerEventData&) {
    selected = true;
    if (outline) outline->effectColor = Color::White();
}

void MatchHistoryFactionCards::OnPointerExit(PointerEventData&) {
    selected = false;
    if (outline) outline->effectColor = {1, 1, 1, 0};
}

Window_Graph* BuildScoreGraphPage(GameObject* page) {
    auto* graph = page->AddComponent<Window_Graph>();
    graph->graphContainer =
        UIFactory::CreateRect(page, "graphContainer", {{0, 1}, {60, -20}, {520, 200}, {0, 1}});
    Image* area = graph->graphContainer->gameObject().AddComponent<Image>();
    area->color = {1, 1, 1, 0.04f};
    area->raycastTarget = false;
    // The plotting area must exist by now, because the guide line and the marker take their size
    // from it. CreateGraph finds the containers in place and does not repeat this.
    graph->FindParts();
    // Read once, while the page is built; English stands in when there are no settings.
    graph->language = SettingsManager::instance ? SettingsManager::instance->language : Languages::english;
    // Two strips of 255 with a gap of 10 run from x 60 to 580, exactly the width of the plotting
    // area above them.
    graph->yourCards = DeckStrip(page, "YourDeck", 60);
    graph->oppCards = DeckStrip(page, "OppDeck", 325);

    GameObject* side =
        &UIFactory::CreateRect(page, "RoundInfo", {{1, 0.5f}, {-200, 0}, {380, 330}})->gameObject();
    // Round zero and the other rounds lie on the same spot; ChangeCurrentIndex shows one and hides
    // the other.
    graph->roundZeroObj =
        &UIFactory::CreateRect(side, "RoundZero", {{0.5f, 0.5f}, {}, {380, 330}})->gameObject();
    graph->startingTurnTXT = UIFactory::CreateText(graph->roundZeroObj, "StartingTurn", "", 18,
                                                   {{0.5f, 0.5f}, {}, {360, 120}}, kMuted);
    graph->otherRoundsObj =
        &UIFactory::CreateRect(side, "OtherRounds", {{0.5f, 0.5f}, {}, {380, 330}})->gameObject();
    // The first pass builds your column on the left, the second the other player's on the right.
    // The ends of the loop body hand each part to the matching side of the graph.
    for (int s = 0; s < 2; ++s) {
        const float x = s == 0 ? -95 : 95;
        GameObject* parent = graph->otherRoundsObj;
        Image* swatch = UIFactory::CreateImage(parent, "FactionColor", Color::White(),
                                               {{0.5f, 1}, {x - 80, -14}, {12, 12}});
        Text* title =
            UIFactory::CreateText(parent, "Title", "", 14, {{0.5f, 1}, {x + 6, -14}, {160, 20}}, kMuted);
        OneLine(*title, 14);
        Text* score = UIFactory::CreateText(parent, "Score", "0", 28, {{0.5f, 1}, {x, -44}, {180, 36}});
        // The pivot at the top lets the list hang down from 70 to 326 below the upper edge, within
        // the 330 of its parent.
        ScrollRect* list =
            UIFactory::CreateScrollView(parent, "Steps", {{0.5f, 1}, {x, -70}, {kListWidth, 256}, {0.5f, 1}});
        (s == 0 ? graph->yourFactionColor : graph->oppFactionColor) = swatch;
        (s == 0 ? graph->yourTitle : graph->oppTitle) = title;
        (s == 0 ? graph->yourScoreTXT : graph->oppScoreTXT) = score;
        (s == 0 ? graph->yourDataPivot : graph->oppDataPivot) = &list->content->gameObject();
    }
    // Until this is set, the graph updates scores and titles but makes no step lines or headings.
    graph->actionLine = ActionLine;
    return graph;
}

}  // namespace kyx
