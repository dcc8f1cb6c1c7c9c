/*
 * Shows the faction choices of a match and passes the answers back to the step that waits for
 * them. The match opens and closes the views through the hooks; a press looks up the current
 * action, and if that is of the matching type, hands it the choice. The afterlife and hand views
 * share a single button list, so opening one replaces the other. Update handles what depends on
 * time: the redraw's limit, the fading of the local message and the pick prompt.
 */
#include "app/MatchFactionPanels.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/actions/SelectionActions.h"
#include "src/actions/TurnActions.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/presentation/MenuShell.h"
#include "src/presentation/PlayAnnouncement.h"
#include "src/presentation/RowSelectButtons.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.96f};

// Gives the action in progress if it is of type Step, otherwise null, also when there is no match
// or no action. A press that comes after its step has ended therefore finds nothing to answer.
template <class Step>
Step* Current() {
    GameManager* gm = GameManager::instance;
    return gm ? dynamic_cast<Step*>(gm->GetCurrentAction()) : nullptr;
}

// Unscaled time, so the redraw limit and the message keep running at real speed whatever the
// game's time scale.
double Now() {
    return Time::unscaledTime();
}

}  // namespace

// Builds all the fixed widgets once; only the choice list is created and destroyed on demand. The
// hooks use these pointers without checks, so the component must be made through here.
MatchFactionPanels* MatchFactionPanels::Create() {
    Canvas* canvas = UIFactory::CreateCanvas("FactionPanels", {1280, 720}, 15);
    GameObject* root = &canvas->gameObject();
    auto* panels = root->AddComponent<MatchFactionPanels>();
    panels->announcement_ = PlayAnnouncement::Create();

    panels->prompt_ = UIFactory::CreateText(
        root, "PickPrompt", "", 22, {{0.5f, 1}, {0, -48}, {700, 32}, {0.5f, 1}}, {1, 0.93f, 0.55f, 1});
    panels->message_ = UIFactory::CreateText(root, "LocalMessage", "", 22,
                                             {{0.5f, 0.5f}, {0, 120}, {700, 36}}, {1, 0.6f, 0.5f, 1});

    panels->rowSelect_ = RowSelectButtons::Create(root);
    // Registers the row buttons among the menus. The manager must already exist at this point,
    // because nothing registers them later.
    if (MenuManager::instance) MenuManager::instance->menus.push_back(panels->rowSelect_);

    // The opening redraw.
    Image* box = UIFactory::CreateImage(root, "RedrawPanel", kPanel, {{0.5f, 0.5f}, {0, 0}, {760, 300}});
    panels->redraw_ = &box->gameObject();
    UIFactory::CreateText(panels->redraw_, "RedrawTitle", "Your first cards: mark up to two to send back", 22,
                          {{0.5f, 1}, {0, -20}, {720, 36}, {0.5f, 1}});
    for (size_t i = 0; i < 3; ++i) {
        // Spreads the three cards evenly: x is -240, 0 and 240 for i = 0, 1 and 2.
        const float x = (static_cast<float>(i) - 1) * 240;
        panels->redrawNames_[i] = UIFactory::CreateText(panels->redraw_, "RedrawCard" + std::to_string(i), "",
                                                        18, {{0.5f, 0.5f}, {x, 40}, {220, 80}});
        Toggle* t = UIFactory::CreateToggle(panels->redraw_, "RedrawMark" + std::to_string(i), "Send back",
                                            {{0.5f, 0.5f}, {x, -30}, {200, 40}});
        // The count includes the mark just set. With cards 0 and 1 marked, marking card 2 gives 3,
        // and that last mark is taken back; the earlier two stay.
        t->onValueChanged.AddListener([panels, i](bool on) {
            int marked = 0;
            // Entries are null until their toggle has been created in this loop, hence the check
            // on other.
            for (Toggle* other : panels->redrawToggles_) marked += other && other->isOn() ? 1 : 0;
            // At most two cards go back.
            if (on && marked > 2) panels->redrawToggles_[i]->SetIsOnWithoutNotify(false);
        });
        panels->redrawToggles_[i] = t;
    }
    Button* confirm = UIFactory::CreateButton(panels->redraw_, "RedrawConfirm", "Confirm",
                                              {{0.5f, 0}, {0, 24}, {220, 48}, {0.5f, 0}});
    confirm->onClick.AddListener([panels] { panels->ConfirmRedraw(); });
    panels->redraw_->SetActive(false);
    return panels;
}

bool MatchFactionPanels::RedrawOpen() const {
    return redraw_->activeSelf();
}
bool MatchFactionPanels::RowButtonsShown() const {
    return rowSelect_->IsOpen();
}
const std::string& MatchFactionPanels::MessageText() const {
    return message_->text;
}

// Offers the redraw once per match: it does nothing after a confirmation or while the panel is
// already open, so a repeated call cannot clear marks or restart the time.
void MatchFactionPanels::OpenRedraw() {
    if (redrawDone_ || RedrawOpen()) return;
    FactionManager* fm = FactionManager::instance;
    for (size_t i = 0; i < 3; ++i) {
        // With fewer than three cards in the deck, or no faction manager, the remaining names are
        // blank.
        const bool has = fm && fm->P1FactionDeck.size() > i;
        redrawNames_[i]->SetPlainText(has ? fm->P1FactionDeck[i]->cardName + "\n" + fm->P1FactionDeck[i]->rule
                                          : "");
        // Clears marks without notifying, so the limit listener is not run while the panel is
        // being filled.
        redrawToggles_[i]->SetIsOnWithoutNotify(false);
    }
    // Has to be set on opening: with the initial -1, Update would confirm the redraw at once as
    // soon as the clock had reached 30.
    redrawOpenedAt_ = Now();
    redraw_->SetActive(true);
    Debug::Log("Redraw on offer");
}

// Reached from the button and from the time limit in Update. The flag is set first, so whichever
// comes second returns without touching the deck again.
void MatchFactionPanels::ConfirmRedraw() {
    if (redrawDone_) return;
    redrawDone_ = true;
    redraw_->SetActive(false);
    std::array<bool, 3> marked{};
    // The marks can still be read although the panel was just hidden; the toggles are kept for the
    // whole match.
    for (size_t i = 0; i < 3; ++i) marked[i] = redrawToggles_[i]->isOn();
    // RedrawLocalDeck changes the deck and returns the resulting order as text; "0-1-2" stands in
    // when there is no manager. The text is stored with the local player.
    std::string places =
        FactionManager::instance ? FactionManager::instance->RedrawLocalDeck(marked) : "0-1-2";
    if (PlayerData::instance) PlayerData::instance->localPlayer.redrawCards = places;
    Debug::Log("Redraw: " + places);
    // The step leaves its list here, outside any tick: keep it alive while it does.
    GameManager* gm = GameManager::instance;
    ActionPtr head = gm && !gm->pendingActions.empty() ? gm->pendingActions.front() : nullptr;
    // Finishes the step only if the redraw is at the front of the queue; for an empty queue or
    // another action the cast gives null and nothing is ended.
    if (auto* step = dynamic_cast<RedrawAction*>(head.get())) step->Finish();
}

void MatchFactionPanels::Update() {
    // An unanswered redraw is confirmed after 31 seconds with whatever marks are set at that
    // moment.
    if (RedrawOpen() && Now() - redrawOpenedAt_ >= 31) ConfirmRedraw();
    if (!message_->text.empty() && Now() >= messageUntil_) message_->SetPlainText("");
    // A card pick shows its prompt while it waits.
    auto* pick = Current<CommSelectAction>();
    // Becomes empty as soon as the step ends or is no longer in process, so the prompt disappears
    // without a closing call.
    const std::string prompt = pick && pick->inProcess ? "Pick a card: " + pick->buttonText : "";
    if (prompt != prompt_->text) prompt_->SetPlainText(prompt);
}

// Shows the text for 2.5 seconds; Update clears it. A new message replaces the old one and
// restarts the time: shown at 10 and again at 11, it goes at 13.5.
void MatchFactionPanels::ShowLocalMessage(const std::string& key) {
    message_->SetPlainText(Localized(key));
    messageUntil_ = Now() + 2.5;
}

void MatchFactionPanels::OpenRowButtons(const std::vector<int>& rows) {
    rowSelect_->Open(rows);
}

void MatchFactionPanels::CloseRowButtons() {
    rowSelect_->Close();
}

// Replaces any open list with a new one and returns its buttons in the order of the labels. The
// buttons belong to the list, so the pointers are good only until CloseList. A press calls pick
// but does not close the list; that is left to the caller's closing hook.
std::vector<Button*> MatchFactionPanels::OpenList(const std::string& title,
                                                  const std::vector<std::string>& labels,
                                                  std::function<void(size_t)> pick) {
    CloseList();
    // Room for the title and margins plus 50 per button. Three labels give 240, and the last
    // button runs from 160 to 202 below the top edge.
    const float height = 90 + 50 * static_cast<float>(labels.size());
    Image* box =
        UIFactory::CreateImage(&gameObject(), "ChoiceList", kPanel, {{0.5f, 0.5f}, {0, 0}, {520, height}});
    list_ = &box->gameObject();
    std::vector<Button*> buttons;
    UIFactory::CreateText(list_, "ChoiceTitle", title, 22, {{0.5f, 1}, {0, -16}, {480, 32}, {0.5f, 1}});
    for (size_t i = 0; i < labels.size(); ++i) {
        Button* b =
            UIFactory::CreateButton(list_, "Choice" + std::to_string(i), labels[i],
                                    {{0.5f, 1}, {0, -60 - 50 * static_cast<float>(i)}, {460, 42}, {0.5f, 1}});
        // Each listener holds its own copy of pick and its index, since both go out of scope
        // before a press.
        b->onClick.AddListener([pick, i] { pick(i); });
        buttons.push_back(b);
    }
    return buttons;
}

void MatchFactionPanels::CloseList() {
    // Clearing the pointer makes a second close harmless and lets OpenList call this without
    // checking.
    if (list_) GameObject::Destroy(list_);
    list_ = nullptr;
}

void MatchFactionPanels::OpenAfterlifeViewer(const std::string& buttonText,
                                             const std::vector<CommunityCard*>& offered) {
    // Copied so that the listener still has the list after this call returns. The card objects
    // themselves are not owned here.
    std::vector<CommunityCard*> cards = offered;
    std::vector<std::string> labels;
    for (CommunityCard* c : cards)
        labels.push_back(c->properties.cardName + " (" + std::to_string(c->properties.value) + ")");
    // Labels and cards were filled in the same order, so the pressed index picks the right card.
    OpenList("Afterlife: " + buttonText, labels, [cards](size_t i) {
        if (auto* choice = Current<CommSelectAfterlife>()) choice->Select(cards[i]);
    });
}

void MatchFactionPanels::CloseAfterlifeViewer() {
    CloseList();
}

// Offers cards from a hand by ID. For the local player only the pickable cards are listed; for the
// opponent the whole hand is, with the others disabled.
void MatchFactionPanels::OpenHandView(const std::string& handOwner,
                                      const std::vector<std::string>& pickableIDs,
                                      const std::string& buttonText) {
    FactionManager* fm = FactionManager::instance;
    if (!fm) return;
    std::vector<std::string> ids = pickableIDs;
    // The other player's hand (a trap reads it) is shown whole, face up to this player; only its
    // pickable cards can be pressed.
    const bool opponentsHand = handOwner != HubLocalName();
    if (opponentsHand) {
        ids.clear();
        for (const FactionCard* card : fm->HandOf(handOwner)) ids.push_back(card->cardID);
    }
    std::vector<std::string> labels;
    // The log line names the pickable cards, while its count is of the cards shown, so the two can
    // differ for an opponent's hand.
    std::string offer = "Hand choice on offer:";
    for (const std::string& id : pickableIDs) offer += " " + id;
    for (const std::string& id : ids) {
        FactionCard* card = fm->FindInHand(handOwner, id);
        // A card that is no longer found in the hand is listed by its ID, which keeps labels and
        // ids the same length.
        labels.push_back(card ? card->cardName : id);
    }
    Debug::Log(offer + " (" + std::to_string(ids.size()) + " shown)");
    // The listener owns a copy of ids and uses the button's index in it, so the order must stay
    // that of the labels.
    auto buttons =
        OpenList(opponentsHand ? "Opponent's hand: " + buttonText : buttonText, labels, [ids](size_t i) {
            if (auto* choice = Current<SelectFromHand>()) choice->SelectCard(ids[i]);
        });
    // With a hand of a, b and c and only b pickable, a and c are disabled. For the local hand the
    // two lists are equal and nothing is.
    for (size_t i = 0; i < ids.size(); ++i)
        if (std::find(pickableIDs.begin(), pickableIDs.end(), ids[i]) == pickableIDs.end())
            buttons[i]->interactable = false;
}

// Closes the shared list, the same one the afterlife viewer uses.
void MatchFactionPanels::CloseHandView() {
    CloseList();
}

void MatchFactionPanels::ShowPlayAnnouncement(FactionCard& card) {
    announcement_->Show(card);
}

void MatchFactionPanels::HidePlayAnnouncement() {
    announcement_->Hide();
}

}  // namespace kyx
