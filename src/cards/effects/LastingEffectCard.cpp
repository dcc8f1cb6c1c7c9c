/*
 * Carries a card that lives in a row slot from its settings through its placement to its
 * reactions. During a drag the free slots are worked out once and the card's x position is matched
 * against them; the drop queues the placement request and forgets the slots. The computer's
 * placement skips the drag and goes straight into the pending list. A derived card calls React
 * repeatedly: the start callback fills AIActions through Queue, MoveMatching or Cancel, and later
 * calls work the steps off until the standard end.
 */
#include "src/cards/effects/LastingEffectCard.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/LastingEffectActions.h"
#include "src/cards/effects/AutomaticSteps.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"

using kyx::Debug;

void LastingEffectCard::ApplySettings(const std::string& text) {
    std::string refused;
    nlohmann::json settings = kyx::ParseOutsideJson(text, refused);
    if (!settings.is_object()) {
        if (!text.empty() && text != "{}")
            Debug::LogError("Card " + cardID + ": unreadable settings (" + refused + ")");
        // Unreadable settings become an empty object, so the card's own settings step below still
        // runs and can report or default its keys.
        settings = nlohmann::json::object();
    }
    // A missing key is accepted silently, while a value of the wrong type is logged; in both cases
    // the member keeps its value.
    auto flag = [&](const char* key, bool& into) {
        if (!settings.contains(key)) return;
        if (settings[key].is_boolean())
            into = settings[key].get<bool>();
        else
            Debug::LogError("Card " + cardID + ": setting " + key + " is not true or false");
    };
    flag("requiresDraw", requiresDraw);
    flag("doCardsInRow", doCardsInRow);
    if (settings.contains("trigger")) {
        const nlohmann::json& t = settings["trigger"];
        // A trigger that is not a string equals neither name and so ends in the log as well.
        if (t == "commMove")
            trigger = Trigger::commMove;
        else if (t == "commDraw")
            trigger = Trigger::commDraw;
        else
            Debug::LogError("Card " + cardID + ": unknown trigger " + t.dump());
    }
    ApplyOwnSettings(settings);
}

bool LastingEffectCard::CanPlayRightNow() const {
    FactionManager* fm = FactionManager::instance;
    return hasScript && fm &&
           (offersOccupiedSlots || std::any_of(fm->rowEffectsCards.begin(), fm->rowEffectsCards.end(),
                                               [](const FactionCard* slot) { return !slot; }));
}

CardColors LastingEffectCard::ColourSetting(const nlohmann::json& settings, const char* key,
                                            CardColors fallback) const {
    // The key is checked before it is read, because operator[] on a const JSON object must not be
    // used with a missing key.
    const auto* value = settings.contains(key) ? &settings[key] : nullptr;
    auto colour = value && value->is_string() ? CardColorFromName(value->get<std::string>()) : std::nullopt;
    if (colour) return *colour;
    Debug::LogError("Card " + cardID + ": no colour " + key + " in its settings; " +
                    std::string(CardColorName(fallback)) + " is used");
    return fallback;
}

float LastingEffectCard::SumOverDrawnColour(const std::function<float(int)>& worth) const {
    CardManager* board = CardManager::instance;
    if (!board) return 0;
    float sum = 0;
    for (const CommunityCard* card : CardFilter().InnerRows().Colour(colorDrown).From(*board))
        sum += worth(card->properties.value);
    return sum;
}

float LastingEffectCard::ValueOnBoard() const {
    // Three cards of the drawn colour in the inner rows give 18, whatever their own values are.
    return SumOverDrawnColour([](int) { return 6.f; });
}

void LastingEffectCard::ShowLastingEffectCard() {
    CardManager* board = CardManager::instance;
    if (!board || CurrentRow() == -1) return;
    if (cardDrown)
        board->ShowRowCard(cardDrown, this);
    else
        board->ShowRowCard(this);
}

void LastingEffectCard::CheckPossibleRows() {
    // The scan runs once until DroppedInRow clears the flag. rowAvailable is indexed by slot, 0 to
    // 3, and kSlotRows translates a slot into its board row, so the two numbers must not be mixed.
    if (checkedPossibleRows) return;
    checkedPossibleRows = true;
    FactionManager* fm = FactionManager::instance;
    if (!fm) return;
    for (size_t slot = 0; slot < kSlotRows.size(); ++slot) {
        if (fm->rowEffectsCards[slot] && !offersOccupiedSlots) continue;
        CardHooks::Get().ShowAreaParticles(kSlotRows[slot]);
        rowAvailable[slot] = true;
    }
}

namespace {

// The slot row whose band holds x strictly, among the available ones; -1 for none.
int AvailableRowAt(float x, const std::array<bool, 4>& available) {
    CardManager* board = CardManager::instance;
    if (!board) return -1;
    const auto& divisions = board->xDivisions;
    for (size_t slot = 0; slot < LastingEffectBase::kSlotRows.size(); ++slot) {
        // Row r reaches from divisions[r] to divisions[r + 1], and the size test keeps the second
        // read in bounds. With borders at 2 and 5, x = 3 is inside, while x = 5 lies on the line
        // and belongs to no row.
        const auto r = static_cast<size_t>(LastingEffectBase::kSlotRows[slot]);
        if (available[slot] && r + 1 < divisions.size() && divisions[r] < x && x < divisions[r + 1])
            return static_cast<int>(r);
    }
    return -1;
}

}  // namespace

void LastingEffectCard::DragOverBoard() {
    CheckPossibleRows();
    CardHooks& hooks = CardHooks::Get();
    for (size_t slot = 0; slot < kSlotRows.size(); ++slot)
        if (rowAvailable[slot]) hooks.ShowAreaParticles(kSlotRows[slot]);
    hooks.ShowAreaHover(AvailableRowAt(transform().position().x, rowAvailable));
}

void LastingEffectCard::DroppedInRow() {
    GameManager* gm = GameManager::instance;
    KyXAction* current = gm ? gm->GetCurrentAction() : nullptr;
    // Outside a faction play action the drop is ignored, and the slots found for this drag stay as
    // they are.
    if (!current || !current->IsFactPlayAction()) return;
    CheckPossibleRows();  // a drop with no hover before it (a click-and-click drag) still knows the slots
    // The row must be read before rowAvailable is emptied below, or no slot would ever match.
    const int row = AvailableRowAt(transform().position().x, rowAvailable);
    // A drop recomputes the free slots at the next drag.
    checkedPossibleRows = false;
    rowAvailable = {};
    CardHooks::Get().ShowAreaHover(-1);
    // A drop outside the free slots has cleared the drag state by now but queues nothing.
    if (row < 0) return;
    current->processTicks = -1;
    displayRotation = DisplayRotation::straight;
    FactionHooks::Get().PlayCardUpSound();
    gm->pendingActions.push_back(std::make_shared<PlaceLastingEffectRequest>(cardID, row, false));
    if (FactionManager* fm = FactionManager::instance) fm->lastFactionPlayed = this;
}

void LastingEffectCard::QueueComputerPlacement(int row) {
    GameManager* gm = GameManager::instance;
    if (!gm) return;
    const std::string& computer = HubOpponentName();
    // Placed ahead of everything already pending, whereas a player's drop is appended at the back.
    gm->pendingActions.insert(gm->pendingActions.begin(),
                              std::make_shared<PlaceLECAction>(cardID, row, computer, computer));
}

void LastingEffectCard::CheckIfActionEnded() {
    inProcess = false;
    CardHooks::Get().StopRowTriggerParticles(CurrentRow());
    if (FactionManager* fm = FactionManager::instance) std::erase(fm->rowEffectsPlaying, this);
}

void LastingEffectCard::React(bool mayStart, const std::function<void()>& start) {
    // mayStart counts only while the card is idle; a running reaction goes on even if it turns
    // false. The flag is set before start, so the following calls tick the queued steps instead of
    // queuing them again. If start queues nothing, the reaction ends on this same call.
    if (!inProcess && mayStart) {
        inProcess = true;
        start();
    }
    if (!TickHeadStep(AIActions)) CheckIfActionEnded();
}

void LastingEffectCard::Queue(AIActionPtr step, bool light) {
    AIActions.push_back(std::move(step));
    if (light) CardHooks::Get().ShowRowTriggerParticles(CurrentRow());
}

void LastingEffectCard::Cancel() {
    // Steps already queued are dropped first, so nothing of the broken-off reaction runs before
    // the removal.
    AIActions.clear();
    AIActions.push_back(std::make_shared<AIRowEffectRemoveSelf>(this));
}

void LastingEffectCard::MoveMatching(const std::vector<CommunityCard*>& snapshot, int movement) {
    for (CommunityCard* card : snapshot) {
        if (!MatchesDrawnColour(*card)) continue;
        // Only matching cards are tested, so a frozen card of another colour does no harm. If the
        // third matching card is frozen, the two moves queued before it are cleared by Cancel and
        // only the removal remains. The return is needed so that no further move is queued behind
        // it.
        if (card->statusManager.allyProtected || card->statusManager.frozen) return Cancel();
        Queue(std::make_shared<AICommMove>(card, 5, movement, CurrentRow()));
    }
}

std::vector<CommunityCard*> LastingEffectCard::OwnRowCards() const {
    CardManager* board = CardManager::instance;
    const int row = CurrentRow();
    if (!board || row < 0) return {};
    return CardFilter().InRows({row}).From(*board);
}

bool LastingEffectCard::MatchesDrawnColour(const CommunityCard& card) const {
    return card.properties.cardColor == colorDrown;
}

bool LastingEffectCard::HandledBy(const CommunityCard& card) const {
    const auto& statuses = card.statusManager.statusList;
    // Compares the card object itself, so a status from another card of the same kind does not
    // count.
    return std::any_of(statuses.begin(), statuses.end(),
                       [this](const auto& s) { return s->fatherCard == this; });
}

void LastingEffectCard::MarkHandled(CommunityCard& card) {
    card.statusManager.Add<AlreadyDidLECEffectStatus>(this);
}

void LastingEffectCard::RecolourAndRecord(CommunityCard& card, CardColors colour) {
    Recolour(card, colour);
    card.statusManager.UpdateStatus();
    // The record names both cards: cardID is the recoloured one, fatherID this card, whose row
    // goes into lecPosition.
    BoardRecord record;
    record.kind = BoardRecord::Kind::CommColor;
    record.turn = BoardActions::Turn();
    record.cardID = card.cardID;
    record.fatherID = cardID;
    record.fatherOwner = currentOwner;
    record.color = colour;
    record.lecPosition = CurrentRow();
    BoardActions::Record(record);
}

bool LastingEffectCard::PlacedByLocalPlayer() const {
    return ownerName == HubLocalName();
}

bool LastingEffectCard::OnOwnersSide() const {
    const int row = CurrentRow();
    const bool localSide = row == 1 || row == 2;
    // The two tests are compared for equality: an opponent's card in row 4 gives false and false,
    // hence true. Without the row > 0 test an opponent's card outside the board would pass in the
    // same way.
    return row > 0 && localSide == PlacedByLocalPlayer();
}

void CycleDeckWhile(const std::function<bool(const CommunityCard&)>& notAllowed) {
    CardManager* board = CardManager::instance;
    if (!board) return;
    // At most once round the deck: a deck with no allowed card keeps its order as it came back.
    for (size_t turned = 0; turned < board->deckCards.size(); ++turned) {
        // An empty deck never enters the loop, so front() always has a card. With red barred and a
        // deck of red, red, blue, two cards go to the bottom and blue is left on top.
        if (!notAllowed(*board->deckCards.front())) return;
        board->RemoveTopDeckCard();
    }
}
