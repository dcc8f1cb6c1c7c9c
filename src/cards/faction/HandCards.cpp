/*
 * Plays the cards that work on hands, decks and lasting-effect slots, by stepping a counter down
 * and appending requests whose results a later step reads. In the play-now scripts the early steps
 * bring cards in, the offer leads through Picked to PlayNow, ChooseSlot or AskToDiscard, and
 * PlacementStep closes the play. Ids and pointers noted at the start or in a spawn callback carry
 * the state from step to step. The staged scripts work the same way with numbered stages that run
 * from high to low. Cards to be played or placed go to GameManager's pendingActions, not to the
 * running card's own list.
 */
#include "src/cards/faction/HandCards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/LastingEffectActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/SelectionActions.h"
#include "src/match/CardHooks.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/MatchHub.h"
#include "src/services/KyxAlertManager.h"
#include "src/services/localization/LocalizationManager.h"

using kyx::Debug;

namespace {

// The result can be null, so the steps below test it before they touch a hand, deck or slot.
FactionManager* FM() {
    return FactionManager::instance;
}

// The id of deck card i (0 the top), "" past the end.
std::string DeckCardID(const std::string& deckOwner, size_t i) {
    FactionManager* fm = FM();
    if (!fm) return {};
    const auto& deck = fm->DeckOf(deckOwner);
    return i < deck.size() ? deck[i]->cardID : std::string();
}

// The receiver stays the local player whichever deck is named, so a card from the opponent's deck
// also comes to the own hand, where the later offers look for it.
ActionPtr FactionDraw(const std::string& deckOwner) {
    return std::make_shared<FactDrawRequest>(deckOwner, HubLocalName());
}

// One member of the pool, drawn from the match's seeded source.
template <class T>
T RandomOf(const std::vector<T>& pool) {
    // The pool must not be empty, since index 0 is read even without a match; both callers test
    // for that first. The size is the upper bound, so three entries give index 0, 1 or 2.
    GameManager* gm = GameManager::instance;
    return pool[static_cast<size_t>(gm ? gm->random.Range(0, static_cast<int>(pool.size())) : 0)];
}

// The slots the card may take now, worked out afresh.
std::vector<int> FreeRowsOf(LastingEffectBase& card) {
    // Clearing the flag makes GetPossibleRows work the rows out again instead of relying on an
    // earlier check, which matters once a slot has been filled or emptied in between.
    card.CustomStart();
    card.checkedPossibleRows = false;
    return card.GetPossibleRows();
}

bool IsSlotRow(int row) {
    const auto& rows = LastingEffectBase::kSlotRows;
    return std::find(rows.begin(), rows.end(), row) != rows.end();
}

// The placement waits on the match queue and runs once the playing card is out.
void QueuePlacement(LastingEffectBase& card, int row, bool fromOpponentHand) {
    // The rows returned are not used; the call refreshes the card's own state before the request
    // is built. The request carries the id, the row and the source hand, not the pointer.
    FreeRowsOf(card);
    CardHooks::Get().ClearAreaParticles();
    if (GameManager* gm = GameManager::instance)
        gm->pendingActions.push_back(
            std::make_shared<PlaceLastingEffectRequest>(card.cardID, row, fromOpponentHand));
}

}  // namespace

// ---- The play-now procedure

const std::string& PlayNowScript::HandOwner() const {
    // The offer, the lookup of a spawned copy and the discard share this one choice of hand, so
    // they cannot end up on different hands.
    return fromOpponentHand ? HubOpponentName() : HubLocalName();
}

void PlayNowScript::OfferPlayNow(std::vector<std::string> ids) {
    FactionManager* fm = FM();
    // The ids may have been noted before the draws ran, so one whose draw failed is dropped here.
    // Without a manager the whole list is emptied.
    std::erase_if(ids, [&](const std::string& id) { return !fm || !fm->FindInHand(HandOwner(), id); });
    // An empty hand, or a draw that brought nothing: the offer would wait for ever.
    if (ids.empty()) {
        // NextStep has already set the counter to 0, so the following step is PlacementStep, which
        // finishes the card because no slot was chosen.
        Debug::Log(cardName + ": no card of the hand to offer; the step is lost");
        return;
    }
    OfferFromHand(HandOwner(), std::move(ids), "SELECT", [this](FactionCard& pick) { return Picked(pick); });
}

// The result tells the offer whether the pick settles it: true closes it, false keeps it open
// while the dialog waits for an answer.
bool PlayNowScript::Picked(FactionCard& pick) {
    // This test precedes the lasting-effect test, so a lasting-effect card that cannot be played
    // also leads to the dialog instead of a row choice.
    if (confirmsDiscard && !pick.CanPlayRightNow()) {
        AskToDiscard(pick);
        return false;
    }
    if (LastingEffectBase* lasting = pick.AsLastingEffect()) {
        ChooseSlot(*lasting);
        return true;
    }
    PlayNow(pick);
    return true;
}

void PlayNowScript::ChooseSlot(LastingEffectBase& pick) {
    std::vector<int> rows = FreeRowsOf(pick);
    // No free slot: no row choice that could never be answered; the card ends at its next step.
    if (rows.empty()) {
        Debug::Log(cardName + ": " + pick.cardID + " has no free slot and stays in the hand");
        FactionHooks::Get().ShowLocalMessage("loc_txt_match_message_cantplay");
        return;
    }
    // The row stays -1 until the pick is answered. PlacementStep needs both the card and the row,
    // and finishes the play if either is missing.
    selectedLEC = &pick;
    PickRow(std::move(rows), [this](int row) { selectedRow = row; });
}

void PlayNowScript::PlacementStep() {
    if (!selectedLEC || selectedRow == -1) return Finish();
    // A row without a slot takes no placement.
    if (IsSlotRow(selectedRow)) {
        BeforePlay(*selectedLEC);
        QueuePlacement(*selectedLEC, selectedRow, fromOpponentHand);
    } else {
        Debug::Log(cardName + ": row " + std::to_string(selectedRow) + " has no lasting-effect slot");
    }
    // With both cleared, the next PlacementStep takes the Finish branch, so one placement is
    // queued and the card ends one step later.
    selectedLEC = nullptr;
    selectedRow = -1;
}

void PlayNowScript::AskToDiscard(FactionCard& pick) {
    cardToDiscardID = pick.cardID;
    // Keeps hold of the offer now open, so that DiscardCard can check that the same offer is still
    // at the head when the answer arrives.
    for (auto& choice : actions)
        if (auto offer = std::dynamic_pointer_cast<SelectFromHand>(choice)) actionToFinish = offer;
    kyx::KyxAlertManager::CreateConfirmationAlert(kyx::Localized("loc_tlt_match_carddiscard"),
                                                  kyx::Localized("loc_txt_match_carddiscard"),
                                                  [this] { DiscardCard(); });
}

void PlayNowScript::PlayNow(FactionCard& pick) {
    // This has to come before the request is queued and this card finishes: the overrides set the
    // pick's owner or add discards to its list.
    BeforePlay(pick);
    if (GameManager* gm = GameManager::instance)
        gm->pendingActions.push_back(
            std::make_shared<InsertFactionCardRequest>(pick.cardID, fromOpponentHand));
    Finish();
}

void PlayNowScript::OfferSpawnedCopy(const std::string& id) {
    FactionManager* fm = FM();
    // A spawn that brought nothing leaves the id empty, and the copy may also be missing from the
    // hand. Both cases return without an offer, and the next step finishes the card.
    FactionCard* copy = fm && !id.empty() ? fm->FindInHand(HandOwner(), id) : nullptr;
    if (!copy) return;
    // Played anyway, a card whose condition fails could wait for a choice that never comes.
    if (!copy->CanPlayRightNow()) {
        Debug::Log(cardName + ": " + id + " cannot be played now and stays in the hand");
        FactionHooks::Get().ShowLocalMessage("loc_txt_match_message_cantplay");
        return;
    }
    OfferPlayNow({id});
}

void PlayNowScript::DiscardCard() {
    // A dialog answered after its offer has gone changes nothing.
    if (!actionToFinish || Finishing() || actions.empty() || actions.front() != actionToFinish) return;
    // Appended while the offer still heads the list, so the removal comes after it.
    Append(std::make_shared<RemoveCardFromHandRequest>(cardToDiscardID, HandOwner()));
    selectedLEC = nullptr;
    selectedRow = -1;
    // The offer leaves its list here, outside any tick: keep it alive while it does.
    std::shared_ptr<SelectFromHand> offer = std::move(actionToFinish);
    actionToFinish = nullptr;
    offer->FinishSelection();
    // With the counter at 0 and no card selected, the step after the removal goes through
    // PlacementStep to Finish; no early step and no second offer can follow.
    stepCounter = 0;
}

void PlayNowScript::NextStep() {
    // EarlyStep receives the counter after it is lowered. A start value of 3 gives EarlyStep(2),
    // EarlyStep(1), the offer, and then PlacementStep at 0.
    if (stepCounter >= 2) {
        --stepCounter;
        return EarlyStep(stepCounter);
    }
    if (stepCounter == 1) {
        stepCounter = 0;
        return Offer();
    }
    PlacementStep();
}

// ---- Blueburn

void Blueburn::Offer() {
    // The whole hand is listed, playable or not; Picked sorts out a card that cannot be played and
    // asks about discarding it.
    std::vector<std::string> ids;
    if (FactionManager* fm = FM())
        for (FactionCard* card : fm->P2Hand) ids.push_back(card->cardID);
    OfferPlayNow(std::move(ids));
}

void Blueburn::BeforePlay(FactionCard& pick) {
    // Hands the stolen card to this card's player before it is queued, so that it does not run
    // with the opponent as its current owner.
    pick.currentOwner = currentOwner;
}

// ---- Proselytize, TheCraftyButcher, MindSwipe

void DrawAndPlayScript::StartTick() {
    // Read before the draws, because a draw takes the top card away and position 0 would then name
    // another one. Positions 0 and 1 are the cards the two requests will bring.
    card1 = DeckCardID(DeckOwner(), 0);
    if (draws_ > 1) card2 = DeckCardID(DeckOwner(), 1);
}

void DrawAndPlayScript::EarlyStep(int) {
    // One draw per early step: draws_ of 2 starts the counter at 3, so this runs twice before the
    // offer.
    Append(FactionDraw(DeckOwner()));
}

void DrawAndPlayScript::Offer() {
    OfferPlayNow(draws_ > 1 ? std::vector<std::string>{card1, card2} : std::vector<std::string>{card1});
}

void TheCraftyButcher::BeforePlay(FactionCard& pick) {
    // The stolen card not played waits in the played card's own list and goes when that card runs;
    // after a placement it goes from this card's list.
    ActionList& list = pick.AsLastingEffect() ? actions : pick.actions;
    // With card1 picked only card2 is queued for removal, and the other way round. An id left
    // empty by a short deck is passed over.
    for (const std::string& id : {card1, card2})
        if (!id.empty() && id != pick.cardID)
            list.push_back(std::make_shared<RemoveCardFromHandRequest>(id, HubLocalName()));
}

// ---- TheChairman, Refaction

void SpawnAndPlayScript::SpawnForPlayer(const std::string& cardID) {
    // The id is taken from the copy itself and not assumed to equal the catalogue id, since the
    // offer must find this very copy in the hand.
    Spawn(cardID, currentOwner, [this](FactionCard& copy) { card1 = copy.cardID; });
}

void TheChairman::EarlyStep(int) {
    // Null catalogue entries are skipped. An empty pool spawns nothing, card1 stays empty and the
    // offer returns at once.
    std::vector<const FactionCardData*> pool;
    for (Factions faction : {Factions::alphaguard, Factions::shadowcell, Factions::dawnlight})
        for (const FactionCardData* card : FactionManager::GetCardsArray(faction))
            if (card && card->rarity == Rarities::legendary) pool.push_back(card);
    if (!pool.empty()) SpawnForPlayer(RandomOf(pool)->cardID);
}

void Refaction::EarlyStep(int) {
    // Other Refaction cards are excluded as well as this one, so a copy cannot start the same
    // spawn again. The test is made on the discarded card; the copy is tested once more when it is
    // offered.
    std::vector<FactionCard*> pool;
    if (FactionManager* fm = FM())
        for (const auto* discard : {&fm->p1Discard, &fm->p2Discard})
            for (FactionCard* card : *discard)
                if (card->rarity != Rarities::legendary && card != this && !dynamic_cast<Refaction*>(card) &&
                    card->CanPlayRightNow())
                    pool.push_back(card);
    if (pool.empty()) return FactionHooks::Get().ShowLocalMessage("loc_txt_match_message_cantplaydiscard");
    SpawnForPlayer(RandomOf(pool)->cardID);
}

// ---- HeroesAnthem

void HeroesAnthem::StartTick() {
    // The pointer serves the rarity test and the id serves the offer; both are taken before the
    // draw changes the front of the deck.
    FactionManager* fm = FM();
    if (fm && !fm->P1FactionDeck.empty()) cardDrawn = fm->P1FactionDeck.front();
    if (cardDrawn) cardDrawnID = cardDrawn->cardID;
}

void HeroesAnthem::EarlyStep(int left) {
    // The faction draw comes at 2 and the community draw at 1. A card of another rarity adds no
    // community draw, and the play goes straight on to the offer.
    if (left == 2) return Append(FactionDraw(HubLocalName()));
    if (!cardDrawn) return;
    // By the drawn card's rarity: an action card brings a community card into the own row 2, a
    // legendary one into the opponent's row 6.
    if (cardDrawn->rarity == Rarities::action) Append(std::make_shared<CommDrawRequestAction>(2, "null"));
    if (cardDrawn->rarity == Rarities::legendary) Append(std::make_shared<CommDrawRequestAction>(6, "null"));
}

void HeroesAnthem::Offer() {
    OfferPlayNow({cardDrawnID});
}

// ---- BlackShade

bool BlackShade::Step(int stage) {
    // Stages 6 to 4 act on the slot of row 4, stages 3 to 1 on that of row 5.
    const int row = stage > 3 ? 4 : 5;
    switch (stage) {
        case 6:
        case 3:
            // Set again for each row, so that a removal in row 4 does not stop a placement in row
            // 5. With row 4 filled and row 5 empty, stage 6 removes, stages 5 and 4 do nothing,
            // stage 2 spawns and stage 1 places.
            placeBlackMirror = true;
            if (FactionCard* placed = LastingEffectBase::SlotOfRow(row)) {
                Append(std::make_shared<RemoveLECRequest>(placed->cardID, placed->owner));
                placeBlackMirror = false;
            }
            return true;
        case 5:
        case 2:
            // Cleared before each spawn, or a failed spawn for row 5 would leave the copy meant
            // for row 4 in use.
            blackMirror = nullptr;
            if (placeBlackMirror)
                Spawn("03-4-007", currentOwner,
                      [this](FactionCard& copy) { blackMirror = copy.AsLastingEffect(); });
            return true;
        case 4:
        case 1:
            // The pointer is set by the spawn's callback, so the placement needs a stage of its
            // own after the spawning one.
            if (placeBlackMirror && blackMirror) QueuePlacement(*blackMirror, row, false);
            return true;
        default:
            return false;
    }
}

// ---- Manipulator

bool Manipulator::CanPlayRightNow() const {
    // Slots without a card are null entries in rowEffectsCards, so the size of that list says
    // nothing and the entries themselves are tested.
    FactionManager* fm = FM();
    return CardScript::CanPlayRightNow() && fm &&
           std::any_of(fm->rowEffectsCards.begin(), fm->rowEffectsCards.end(),
                       [](FactionCard* c) { return c; });
}

bool Manipulator::Step(int stage) {
    switch (stage) {
        case 5: {
            // The picks are stored in order: the first entry of rowsSelected is the row to be
            // emptied, the second the row for the copy.
            std::vector<int> rows;
            for (int row : LastingEffectBase::kSlotRows)
                if (LastingEffectBase::SlotOfRow(row)) rows.push_back(row);
            if (!rows.empty()) PickRow(std::move(rows), [this](int row) { rowsSelected.push_back(row); });
            return true;
        }
        case 4: {
            FactionCard* placed =
                rowsSelected.empty() ? nullptr : LastingEffectBase::SlotOfRow(rowsSelected.front());
            if (!placed) return true;
            LastingEffectBase* lasting = placed->AsLastingEffect();
            // The kind and the id are noted before the removal is appended, so the later stages do
            // not need the removed card.
            killedPlus5Minus5 = lasting && lasting->IsPlus5Minus5();
            cardKilled = placed->cardID;
            Append(std::make_shared<RemoveLECRequest>(placed->cardID, placed->owner));
            return true;
        }
        case 3:
            // A copy of a copy is made from the catalogue card its id names.
            if (!killedPlus5Minus5 && !cardKilled.empty())
                Spawn(cardKilled, currentOwner,
                      [this](FactionCard& copy) { LECselected = copy.AsLastingEffect(); });
            return true;
        case 2:
            // Asked after the removal of stage 4, so the slot it emptied can be among the free
            // rows. Without a free row nothing is picked, and stage 1 finds fewer than two rows
            // and places nothing.
            if (!killedPlus5Minus5 && LECselected)
                if (std::vector<int> rows = FreeRowsOf(*LECselected); !rows.empty())
                    PickRow(std::move(rows), [this](int row) { rowsSelected.push_back(row); });
            return true;
        case 1:
            if (!killedPlus5Minus5 && LECselected && rowsSelected.size() >= 2 && IsSlotRow(rowsSelected[1])) {
                QueuePlacement(*LECselected, rowsSelected[1], false);
            }
            return true;
        default:
            // Also clears the area particles when no placement was queued, since QueuePlacement
            // did not run in that case.
            CardHooks::Get().ClearAreaParticles();
            return false;
    }
}

// ---- SleightOfHand

void SleightOfHand::StartTick() {
    FactionManager* fm = FM();
    if (!fm) return;
    // The order matches the draws of stages 6, 5 and 4. A short deck adds fewer entries, and the
    // later stages cope with a shorter list.
    for (size_t i = 0; i < 2 && i < fm->P1FactionDeck.size(); ++i) drawnCards.push_back(fm->P1FactionDeck[i]);
    if (!fm->P2FactionDeck.empty()) drawnCards.push_back(fm->P2FactionDeck.front());
}

bool SleightOfHand::Step(int stage) {
    FactionManager* fm = FM();
    switch (stage) {
        case 6:
        case 5:
            Append(FactionDraw(HubLocalName()));
            return true;
        case 4:
            Append(FactionDraw(HubOpponentName()));
            return true;
        case 3: {
            std::vector<std::string> ids;
            for (FactionCard* card : drawnCards)
                if (fm && fm->FindInHand(HubLocalName(), card->cardID)) ids.push_back(card->cardID);
            // Nothing was drawn: nothing to keep and nothing to discard.
            if (!ids.empty())
                PickFromHand(HubLocalName(), std::move(ids), "SELECT",
                             [this](FactionCard& card) { selectedCard = &card; });
            return true;
        }
        case 2:
        case 1: {
            if (!selectedCard) return true;
            // Searches from the back for a card other than the kept one. With A, B and C drawn and
            // B kept, stage 2 discards C and stage 1 discards A.
            auto last = std::find_if(drawnCards.rbegin(), drawnCards.rend(),
                                     [this](FactionCard* card) { return card != selectedCard; });
            if (last == drawnCards.rend()) return true;
            const std::string id = (*last)->cardID;
            // A reverse iterator's base lies one past its element, so next(last).base() is the
            // element itself. Erasing it keeps stage 1 from choosing the same card again.
            drawnCards.erase(std::next(last).base());
            Append(std::make_shared<RemoveCardFromHandRequest>(id, HubLocalName()));
            return true;
        }
        default:
            return false;
    }
}

// ---- StolenDesigns

bool StolenDesigns::Step(int) {
    // The counter's value is not looked at: one step is one draw, so the start value of
    // stepCounter sets how many cards come.
    Append(FactionDraw(HubOpponentName()));
    return true;
}

// The shared bases are not registered: PlayNowScript is abstract, and the draw and spawn bases
// have protected constructors. The strings are lookup keys, so renaming a class must not change
// them.
void RegisterHandCards() {
    FactionCardScripts::Register<Blueburn>("Blueburn");
    FactionCardScripts::Register<Proselytize>("Proselytize");
    FactionCardScripts::Register<TheChairman>("TheChairman");
    FactionCardScripts::Register<TheCraftyButcher>("TheCraftyButcher");
    FactionCardScripts::Register<MindSwipe>("MindSwipe");
    FactionCardScripts::Register<Refaction>("Refaction");
    FactionCardScripts::Register<HeroesAnthem>("HeroesAnthem");
    FactionCardScripts::Register<SleightOfHand>("SleightOfHand");
    FactionCardScripts::Register<StolenDesigns>("StolenDesigns");
    FactionCardScripts::Register<BlackShade>("BlackShade");
    FactionCardScripts::Register<Manipulator>("Manipulator");
}
