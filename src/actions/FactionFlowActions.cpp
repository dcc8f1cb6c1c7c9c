/*
 * Moves faction cards between deck, hand, discard and the pending queue as they are drawn, played,
 * removed or spawned. Requests build the wire text and actions carry out the change, mostly as a
 * countdown in which certain tick values trigger a step and the last tick takes the action out of
 * its list. A locally played card enters pendingFactionCards only after its announcement has run,
 * while for an opponent's card a placeholder may stand in that queue from construction on.
 * RemoveFactionCard later clears the front entry. Changes are reported to the recorder through
 * FactionHooks.
 */
#include "src/actions/FactionFlowActions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "engine/core/Log.h"
#include "src/actions/BoardActionHooks.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/MatchLesson.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"

using kyx::Debug;

namespace {

FactionHooks& Hooks() {
    return FactionHooks::Get();
}
FactionManager* FM() {
    return FactionManager::instance;
}
int Turn() {
    return GameManager::instance ? GameManager::instance->turn : 0;
}
bool IsLocal(const std::string& player) {
    return SideOfPlayer(player) == 1;
}

// Takes card out of hand; true when it was there.
bool TakeOut(std::vector<FactionCard*>& hand, FactionCard* card) {
    // Compares pointers, not ids, so another card with the same id is left alone; the remaining
    // cards keep their order.
    auto it = std::find(hand.begin(), hand.end(), card);
    if (it == hand.end()) return false;
    hand.erase(it);
    return true;
}

// The start of a played card and its announcement. The announcement shows the smoke of the
// third-eye mode the card set (a presentation matter) and returns the board to its normal mode.
void StartAndAnnounce(FactionCard& card) {
    Hooks().ShowFactionBubble(card);
    // Must come before the announcement, because the card may set the third-eye mode here and the
    // announcement reads it. Resetting the mode any earlier would lose the smoke.
    card.CardStart();
    Hooks().ShowPlayAnnouncement(card);
    if (CardHooks::Get().CurrentEffectMode() == EffectMode::ThirdEyeEffect)
        CardHooks::Get().SetEffectMode(EffectMode::Normal);
}

}  // namespace

// ---- FactDraw

void FactDrawRequest::CustomUpdate() {
    // Once the request is in process it no longer changes its place in the queue.
    if (!inProcess) {
        AssignOrigin();
        GameManager* gm = GameManager::instance;
        // A faction draw of the match queue waits until everything queued before it has run: it
        // steps behind the last other action. Draws that wait likewise keep their order and do not
        // count, or two of them would step behind each other for ever.
        if (origin == ActionOrigins::gameManager && gm) {
            ActionList& queue = gm->pendingActions;
            auto waitingDraw = [](const ActionPtr& a) {
                auto* draw = dynamic_cast<const FactDrawRequest*>(a.get());
                return draw && !draw->inProcess;
            };
            // The queue's size stands for "not found" in both indexes. If lastOther keeps it, only
            // waiting draws are queued and the request goes on to the base update.
            size_t self = queue.size(), lastOther = queue.size();
            for (size_t i = 0; i < queue.size(); ++i) {
                if (queue[i].get() == this)
                    self = i;
                else if (!waitingDraw(queue[i]))
                    lastOther = i;
            }
            if (self < queue.size() && lastOther < queue.size()) {
                if (lastOther > self) {
                    // This copy of the pointer keeps the request alive while its slot is erased;
                    // without it the object could be destroyed in the middle of its own method.
                    ActionPtr me = queue[self];
                    queue.erase(queue.begin() + static_cast<std::ptrdiff_t>(self));
                    // Erasing an earlier slot shifts the last other action down by one, so its old
                    // index is now the place right behind it. For a draw followed by A and B, self
                    // is 0 and lastOther is 2: erasing leaves A, B, and inserting at 2 gives A, B,
                    // draw.
                    queue.insert(queue.begin() + static_cast<std::ptrdiff_t>(lastOther), std::move(me));
                }
                // Also reached when the draw already stands behind the others. inProcess is still
                // false, so the whole test is repeated on the next tick.
                return;
            }
        }
    }
    KyXRequest::CustomUpdate();
}

std::string FactDrawRequest::BuildWireString() {
    return MoveWire::FactDraw(HubLocalName(), origin, deckOwner, handOwner);
}

FactDrawAction::FactDrawAction(std::string deck, std::string hand)
    : deckOwner(std::move(deck)), handOwner(std::move(hand)) {
    // A draw into the local hand has time for the card's flight. One into the opponent's hand
    // starts at 30, below all the tick values that Step animates, so it only waits.
    processTicks = IsLocal(handOwner) ? 110 : 30;
    playerControlled = false;
}

void FactDrawAction::Start() {
    // The points the turn's faction play gains are counted from here.
    if (CardManager* board = CardManager::instance)
        TurnActionHooks::Get().SetAchievementAuxValue(board->Player1Score() - board->Player2Score());
    Hooks().PlayCardDrawnSound();
    // The draw can yield no card; then nothing is recorded and the action merely runs out its
    // time.
    if (FactionManager* fm = FM()) cardDrawn = fm->DrawFaction(deckOwner, handOwner);
    if (cardDrawn)
        Hooks().RecordFaction(FactionRecordType::FactDraw, Turn(), {cardDrawn->cardID, deckOwner, handOwner});
}

bool FactDrawAction::Step(int count) {
    FactionManager* fm = FM();
    // Comes before the test for a card, so a draw that found none still leaves the list.
    if (count <= 1) {
        RemoveActionFromList();
        return true;
    }
    if (!cardDrawn || !fm) return false;
    // The card starts face down at the deck, is turned to its front and enlarged at 104, and
    // returns to normal size in the aligned hand at 46, after 58 ticks on show.
    switch (count) {
        case 110:
            // From the deck's corner of the screen.
            cardDrawn->PlaceAt(IsLocal(deckOwner) ? fm->deck1Position : fm->deck2Position);
            cardDrawn->displayFace = DisplayFace::back;
            cardDrawn->displaySize = DisplaySize::normal;
            cardDrawn->displayRotation = DisplayRotation::turned;
            break;
        case 109:
            cardDrawn->position = fm->hand1Position + kyx::Vector3{-10, 10, 0};
            break;
        case 104:
            cardDrawn->position = fm->hand1Position + kyx::Vector3{0, 15, -10};
            cardDrawn->displayRotation = DisplayRotation::hand;
            cardDrawn->displayFace = DisplayFace::front;
            cardDrawn->displaySize = DisplaySize::showFactionDraw;
            break;
        case 46:
            fm->AlignHands();
            cardDrawn->displaySize = DisplaySize::normal;
            break;
        default:
            break;
    }
    return false;
}

// ---- FactPlay

FactPlayAction::FactPlayAction() {
    processTicks = 1850;
    playerControlled = true;
    // The player may pass instead of playing a card.
    MakeSkippable();
}

void FactPlayAction::CustomUpdate() {
    FactionManager* fm = FM();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        // The manager's counter takes the starting time only when this action belongs to a faction
        // card's list.
        if (origin == ActionOrigins::faction && fm) fm->counter = processTicks;
        std::vector<FactionCard*> playable;
        // Only the local hand is examined, and only once, on the first tick; a card that becomes
        // playable later does not bring back a play that has passed.
        if (fm)
            for (FactionCard* card : fm->P1Hand)
                if (card->CanPlayRightNow()) playable.push_back(card);
        if (playable.empty()) {
            // Waiting would hold the match until the time bank runs out.
            if (BoardActions::TestMode() && BoardActions::LocalTurn())
                BoardActionHooks::Get().NoteTestFactionCard("NO CARD AVAILABLE");
            Debug::Log("FactPlayAction: no card of the hand can be played now; the faction play passes");
            return RemoveActionFromList();
        }
        LogCardsOnOffer("Faction play on offer:", {playable.begin(), playable.end()});
        return;
    }
    // Nothing in this method lowers the counter. It leaves once the counter has been brought below
    // zero from elsewhere; zero itself is not enough.
    if (processTicks < 0) RemoveActionFromList();
}

// ---- InsertFactionCard

InsertFactionCardRequest::InsertFactionCardRequest(std::string cardID, bool fromOpponentHand)
    : factioncardID(std::move(cardID)),
      handOwnerPlayerName(fromOpponentHand ? HubOpponentName() : HubLocalName()) {}

std::string InsertFactionCardRequest::BuildWireString() {
    return MoveWire::InsertFactionCard(HubLocalName(), factioncardID, handOwnerPlayerName);
}

InsertFactionCardAction::InsertFactionCardAction(std::string cardID, bool fromOpponentHand,
                                                 std::string recordOwner)
    : factionCardID(std::move(cardID)),
      insertFromOpponentHand(fromOpponentHand),
      recordCurrentCardOwner(std::move(recordOwner)),
      cardOwner(fromOpponentHand ? HubOpponentName() : HubLocalName()) {
    // This runs at construction, before the card has any effect, so the stored scores are those
    // from before the play. Building the action a second time would also count the achievement
    // twice.
    MatchHub* hub = MatchHub::Get();
    CardManager* board = CardManager::instance;
    if (hub && board) hub->SetRoundFactionCard(factionCardID, board->Player1Score(), board->Player2Score());
    // A faction card played in the local turn counts for the local deck's faction.
    if (hub && GameManager::LocalTurnNow() && !HubReplaying()) {
        std::string faction(FactionWireText(hub->LocalDeckFaction()));
        // An empty faction text has no first letter to raise, hence the test.
        if (!faction.empty())
            faction[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(faction[0])));
        TurnActionHooks::Get().UpdateAchievement("Played " + faction + " Card", 1);
    }
}

void InsertFactionCardAction::CustomUpdate() {
    FactionManager* fm = FM();
    if (!inProcess) {
        factionCard = nullptr;
        inProcess = true;
        AssignOrigin();
        processTicks = 185;
        if (!fm) return;
        FactionCard* card =
            fm->FindInHand(insertFromOpponentHand ? HubOpponentName() : HubLocalName(), factionCardID);
        // With no such card in the hand the action still waits its 185 ticks and then closes the
        // announcement, but no card becomes pending.
        if (!card) return;
        factionCard = card;
        // Set before CardStart, so the card starts with the player who plays it as its current
        // owner. A replay takes that owner from the record.
        card->currentOwner = HubReplaying() ? recordCurrentCardOwner : HubLocalName();
        // The hand that really held the card decides cardOwner and the discard pile, so a card
        // played from the opponent's hand goes to the opponent's discard. Round-effect cards are
        // kept out of the discard here.
        if (TakeOut(fm->P1Hand, card)) {
            if (!card->IsRoundEffectCard()) fm->AddToDiscard(card, HubLocalName());
            cardOwner = HubLocalName();
        } else if (TakeOut(fm->P2Hand, card)) {
            if (!card->IsRoundEffectCard()) fm->AddToDiscard(card, HubOpponentName());
            cardOwner = HubOpponentName();
        }
        MatchLesson::Get().HideText();
        fm->AlignHands();
        card->PlaceAt(fm->factionDiscardPositions[0]);
        // A face-down card is neither started nor announced here, and its wait shrinks from 185
        // ticks to 25.
        if (card->PlayedFaceDown()) {
            processTicks = 25;
        } else {
            StartAndAnnounce(*card);
        }
        Hooks().RecordFaction(FactionRecordType::FactPlay, Turn(),
                              {factionCardID, card->currentOwner, {}, insertFromOpponentHand});
        return;
    }
    const int v = processTicks;
    processTicks = v - 1;
    // Tests the value before lowering, so a counter of 185 gives 185 further updates, the last one
    // finding 1.
    if (v > 1) return;
    RemoveActionFromList();
    Hooks().HidePlayAnnouncement();
    if (fm) fm->RemoveGMAction();
    // Queued last, so the card becomes pending only when its announcement is over. A replay does
    // not queue it.
    if (factionCard && fm && !HubReplaying()) fm->pendingFactionCards.push_back(factionCard);
}

OpponentPlayedFactionCard::OpponentPlayedFactionCard(std::string cardID, bool fromLocalHand)
    : factionCardID(std::move(cardID)), playedFromLocalHand(fromLocalHand) {
    processTicks = 250;
    FactionManager* fm = FM();
    // Done at construction, so the queue is not empty while the opponent's card is still being
    // announced. If a card is already pending, no placeholder is added.
    GameManager* gm = GameManager::instance;
    if (fm && gm && fm->pendingFactionCards.empty() && gm->emptyCardPF)
        if (FactionCard* placeholder = gm->emptyCardPF()) fm->pendingFactionCards.push_back(placeholder);
}

void OpponentPlayedFactionCard::Start() {
    processTicks = 250;
    Hooks().RecordFaction(FactionRecordType::FactPlay, Turn(), {factionCardID, {}, {}, !playedFromLocalHand});
}

bool OpponentPlayedFactionCard::Step(int count) {
    FactionManager* fm = FM();
    // The card changes place on this one tick, shortly after the start at 250. If it is not in the
    // hand, the countdown simply goes on to its end.
    if (count == 246 && fm) {
        const std::string& handOwner = playedFromLocalHand ? HubLocalName() : HubOpponentName();
        FactionCard* card = fm->FindInHand(handOwner, factionCardID);
        if (!card) {
            Debug::Log("LA FACTION CARD NO ESTA EN LA MANO");
            return false;
        }
        // The opponent is the one playing, even when the card comes from the local hand; the
        // discard pile still follows the hand it came from.
        card->currentOwner = HubOpponentName();
        TakeOut(fm->HandOf(handOwner), card);
        fm->AddToDiscard(card, handOwner);
        card->PlaceAt(fm->factionDiscardPositions[1]);
        fm->AlignHands();
        if (card->PlayedFaceDown()) {
            // Cuts the rest of the wait short, as nothing is announced for a face-down card.
            processTicks = 25;
            return true;
        }
        StartAndAnnounce(*card);
        return false;
    }
    if (count > 1) return false;
    RemoveActionFromList();
    Hooks().HidePlayAnnouncement();
    // Only the front of the queue is activated. Against the computer that entry is also taken out
    // of the queue at once.
    if (FactionCard* first = fm ? fm->FirstPending() : nullptr) {
        first->SetPlaceholderActive(true);
        if (HubOpponentIsAI()) fm->pendingFactionCards.erase(fm->pendingFactionCards.begin());
    }
    return true;
}

// ---- RemoveFactionCard

void RemoveFactionCardRequest::CustomUpdate() {
    // Read before the base update, which can change inProcess, so the scores are stored on the
    // first tick only.
    const bool first = !inProcess;
    KyXRequest::CustomUpdate();
    if (!first) return;
    MatchHub* hub = MatchHub::Get();
    CardManager* board = CardManager::instance;
    if (hub && board) hub->SetFactionCardScore(board->Player1Score(), board->Player2Score());
}

std::string RemoveFactionCardRequest::BuildWireString() {
    return MoveWire::RemoveFactionCard(HubLocalName(), cardID, cardOwner);
}

void RemoveFactionCard::CustomUpdate() {
    inProcess = true;
    FactionManager* fm = FM();
    FactionCard* first = fm ? fm->FirstPending() : nullptr;
    // With nothing pending there is no list to leave and nothing to record.
    if (!first) return;
    RemoveFromActionList(first->actions, this);
    // A placeholder is only switched off and keeps its place in the queue; a real card is taken
    // out of it.
    if (first->IsEmptyFactionCard())
        first->SetPlaceholderActive(false);
    else
        fm->pendingFactionCards.erase(fm->pendingFactionCards.begin());
    Hooks().RequestHideFactionBubble(cardID, first->currentOwner);
    Hooks().RecordFaction(FactionRecordType::FactDiscard, Turn(), {cardID, cardOwner});
}

// ---- RemoveCardFromHand

std::string RemoveCardFromHandRequest::BuildWireString() {
    return MoveWire::RemoveCardFromHand(HubLocalName(), cardID, handOwner, origin, originREList);
}

void RemoveCardFromHandAction::CustomUpdate() {
    // All the work happens in a single tick. A card missing from the hand changes nothing on the
    // table, but the removal is still recorded and the action still leaves.
    AssignOrigin();
    if (FactionManager* fm = FM()) {
        std::vector<FactionCard*>& hand = fm->HandOf(handOwner);
        auto it =
            std::find_if(hand.begin(), hand.end(), [this](FactionCard* c) { return c->cardID == cardID; });
        if (it != hand.end()) {
            // Saved before the erase, which makes the iterator invalid.
            cardToRemove = *it;
            hand.erase(it);
            fm->AddToDiscard(cardToRemove, handOwner);
            cardToRemove->displayRotation = DisplayRotation::straight;
            fm->AlignHands();
            cardToRemove->position = fm->factionDiscardPositions[IsLocal(handOwner) ? 0 : 1];
        }
    }
    Hooks().RecordFaction(FactionRecordType::FactRemoveFromHand, Turn(), {cardID, handOwner});
    RemoveActionFromList();
}

// ---- SpawnFactionCard

SpawnFactionCardRequest::SpawnFactionCardRequest(std::string id, std::string owner)
    : cardID(id.substr(0, 8)), ownerName(std::move(owner)) {}

std::string SpawnFactionCardRequest::BuildWireString() {
    return MoveWire::SpawnFactionCard(HubLocalName(), cardID, ownerName, origin);
}

SpawnFactionCardAction::SpawnFactionCardAction(std::string id, std::string owner)
    : cardID(std::move(id)), ownerName(std::move(owner)) {
    processTicks = 20;
}

void SpawnFactionCardAction::Start() {
    FactionManager* fm = FM();
    // Faction numbers start at 1 and 0 means none, so the lookups below use number - 1: faction 3
    // reads catalogue and copy table 2.
    const int number = FactionManager::FactionNumberOfID(cardID);
    if (!fm || number == 0) {
        Debug::LogError("SpawnFactionCardAction: " + cardID + " names no faction");
        return;
    }
    const auto catalogue = FactionManager::GetCardsArray(static_cast<Factions>(number - 1));
    auto* table = fm->GetCopiesArray(number - 1);
    if (catalogue.empty() || !table) {
        Debug::LogError("SpawnFactionCardAction: no catalogue for " + cardID);
        return;
    }
    // The first card of the catalogue serves as the model when no entry of the copy table has this
    // id; the copy number is then 0.
    const FactionCardData* model = catalogue.front();
    int n = 0;
    // The copy table and the catalogue are read as parallel lists: the index of the matching entry
    // also picks the model. An entry with 2 copies gives this card number 2 and goes up to 3.
    for (size_t i = 0; i < table->size(); ++i) {
        auto& entry = (*table)[i];
        if (entry.cardID != cardID) continue;
        n = entry.copies;
        entry.copies = n + 1;
        if (i < catalogue.size()) model = catalogue[i];
        break;
    }
    if (!model) return;
    spawnedCopy = fm->MakeCard(*model);
    char suffix[16];
    // The number has at least two digits, so copy 2 gets the suffix -02. The buffer has room for
    // any int with its dash.
    std::snprintf(suffix, sizeof suffix, "-%02d", n);
    spawnedCopy->cardID = cardID + suffix;
    spawnedCopy->owner = spawnedCopy->currentOwner = ownerName;
    spawnedCopy->isCopy = true;
    if (CardManager* board = CardManager::instance) spawnedCopy->PlaceAt(board->showPosition);
    // The copy joins both the owner's pool and the front of the deck. Step later draws from that
    // deck and then places this very copy at the hand, which relies on the draw taking the front
    // card.
    fm->PoolOf(ownerName).push_back(spawnedCopy);
    auto& deck = fm->DeckOf(ownerName);
    deck.insert(deck.begin(), spawnedCopy);
    Hooks().RecordFaction(FactionRecordType::FactSpawn, Turn(), {cardID, ownerName});
}

bool SpawnFactionCardAction::Step(int count) {
    FactionManager* fm = FM();
    // Five ticks below the starting 20, the copy passes from the show position to its owner's
    // hand. If Start failed there is no copy, and the action only waits out its time.
    if (count == 15 && spawnedCopy && fm) {
        fm->DrawFaction(ownerName, ownerName);
        spawnedCopy->PlaceAt(IsLocal(ownerName) ? fm->hand1Position : fm->hand2Position);
    }
    if (count > 1) return false;
    RemoveActionFromList();
    return true;
}

// ---- Move-triggered lasting effects

bool CheckForMoveTriggeredLECRequest::ShouldSend() {
    FactionManager* fm = FM();
    // One reacting effect is enough. Null entries are passed over, and an empty list or a missing
    // manager gives false.
    return fm && std::any_of(fm->rowEffects.begin(), fm->rowEffects.end(),
                             [](FactionCard* card) { return card && card->ReactsToMoves(); });
}

std::string CheckForMoveTriggeredLECRequest::BuildWireString() {
    return MoveWire::CheckForMoveTriggeredLEC(HubLocalName(), origin);
}
