/*
 * Runs the draw-and-kill cards as step machines. StartTick peeks at the deck through DeckCard
 * before the first draw takes cards off it, and keeps pointers, values or colours for later. After
 * that one call does one step: it lowers a counter or uses up a stage, queues a draw, pick, kill
 * or drag where one is possible, and returns. Cards with their own counters override NextStep and
 * end with Finish; staged cards override Step, whose false result means no stage is left. A step
 * that finds no target still counts as spent, so a card cannot stall.
 */
#include "src/cards/faction/DrawKillCards.h"

#include <algorithm>

#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

using Cards = std::vector<CommunityCard*>;

// Compares pointers, so two cards of equal value and colour still count as different cards.
bool Holds(const Cards& cards, const CommunityCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

// Does nothing when there is no CardManager.
void ClearSelectedCard() {
    if (CardManager::instance) CardManager::instance->selectedCard = nullptr;
}

}  // namespace

// ---- Brainwash

void Brainwash::StartTick() {
    // A missing deck card adds nothing, so a deck with one card left gives a budget of that card's
    // value alone.
    for (size_t i = 0; i < 2; ++i)
        if (CommunityCard* card = DeckCard(i)) killValueLimit += card->properties.value;
}

// The budget shrinks in the kill callback, by the value of the card chosen. Draws of 7 and 5 give
// 12; killing a 9 leaves 3, so the second kill is offered among cards of 3 or less.
void Brainwash::NextStep() {
    if (drawsLeft > 0) {
        --drawsLeft;
        Draw(BoardRows::neutral);
        return;
    }
    if (killsLeft <= 0) return Finish();
    Cards candidates =
        Candidates(CardFilter().InRows({4}).Unprotected().Value(Compare::LessOrEqual, killValueLimit));
    // Nothing within the budget: the card is over, even with kills left.
    if (candidates.empty()) return Finish();
    --killsLeft;
    OfferKill(candidates, KillMode::Normal, false,
              [this](CommunityCard& card) { killValueLimit -= card.properties.value; });
}

// ---- TheCompromizer

void TheCompromizer::StartTick() {
    // Both pointers must be read before stage 4 draws, since DeckCard counts from the current top
    // of the deck.
    card1 = DeckCard(0);
    card2 = DeckCard(1);
}

// Draws and kills alternate from stage 4 down to 1. With 8 and 5 on top of the deck, stage 3
// offers inner cards of 7 or less and stage 1 those of 6 or more. When the deck was too short, the
// kill that needs the absent card is passed over and the stages go on.
bool TheCompromizer::Step(int stage) {
    switch (stage) {
        case 4:
        case 2:
            Draw(2);
            return true;
        case 3:
            if (card1) {
                CardFilter filter =
                    CardFilter().InnerRows().Unprotected().Value(Compare::Less, card1->properties.value);
                // The strict comparison already rules out card1 itself; the other drawn card has
                // to be excluded by hand. The same holds for stage 1 with the roles swapped.
                if (card2) filter.Except(card2);
                OfferKill(Candidates(filter));
            }
            return true;
        case 1:
            if (card2) {
                CardFilter filter =
                    CardFilter().InnerRows().Unprotected().Value(Compare::Greater, card2->properties.value);
                if (card1) filter.Except(card1);
                OfferKill(Candidates(filter));
            }
            return true;
        default:
            return false;
    }
}

// ---- Cobalt

void Cobalt::NextStep() {
    // The first step searches the deck for a blue card by itself instead of taking the top one.
    // Without a blue card nothing is drawn, but the later steps still run.
    if (actionsLeft == 2) {
        actionsLeft = 1;
        if (CardManager* board = CardManager::instance)
            for (CommunityCard* card : board->deckCards)
                if (card->properties.cardColor == CardColors::blue) {
                    // The break keeps this to one draw and leaves the loop before deckCards is
                    // read again.
                    Draw(0, card->cardID);
                    break;
                }
        return;
    }
    if (actionsLeft == 1) {
        actionsLeft = 0;
        // Counted in a step of its own, after the draw. The filter does not ask for unprotected
        // cards, so protected blue cards add a kill too; the card drawn into row 0 lies outside
        // the counted rows.
        killsLeft +=
            static_cast<int>(Candidates(CardFilter().InRows({1, 2}).Colour(CardColors::blue)).size());
        return;
    }
    if (killsLeft <= 0) return Finish();
    OfferKill(Unprotected({4, 5}), KillMode::Cobalt);
    --killsLeft;
}

// ---- KillingSpree

void KillingSpree::StartTick() {
    for (size_t i = 0; i < cardsDrawn.size(); ++i) cardsDrawn[i] = DeckCard(i);
    // Taken before the first draw, so cards that arrive through this card's own draws are not
    // among the targets.
    possibleKills = Unprotected(BoardRows::inner);
}

void KillingSpree::NextStep() {
    // Comparing the two counters makes draws and kills alternate: 3 and 3 draws, 2 and 3 kills, 2
    // and 2 draws again, until both reach 0.
    if (drawsLeft > 0 && drawsLeft >= killsLeft) {
        --drawsLeft;
        Draw(BoardRows::neutral);
        return;
    }
    if (killsLeft <= 0) return Finish();
    --killsLeft;
    const CommunityCard* drawn = nextCard < cardsDrawn.size() ? cardsDrawn[nextCard] : nullptr;
    // Moves on even when there is no card or no match, so that each kill stays paired with its own
    // draw.
    ++nextCard;
    if (!drawn) return;
    Cards candidates;
    for (CommunityCard* card : possibleKills)
        if (card->properties.cardColor == drawn->properties.cardColor) candidates.push_back(card);
    if (candidates.empty()) return;
    ClearSelectedCard();
    // The chosen card leaves possibleKills, otherwise a later draw of the same colour would offer
    // it again.
    OfferKill(candidates, KillMode::Normal, false,
              [this](CommunityCard& card) { std::erase(possibleKills, &card); });
}

// ---- ForceOfWill

void ForceOfWill::StartTick() {
    // Stays empty when the deck has no card, which stage 1 can tell apart from a drawn value of 0.
    if (CommunityCard* card = DeckCard(0)) drawnCardValue = card->properties.value;
}

bool ForceOfWill::Step(int stage) {
    if (stage == 2) {
        Draw(2);
        return true;
    }
    // The comparison is strict: a drawn 6 allows kills from 7 up. With no drawn value the stage
    // passes without a kill.
    if (stage == 1) {
        if (drawnCardValue)
            OfferKill(
                Candidates(CardFilter().InRows({4}).Unprotected().Value(Compare::Greater, *drawnCardValue)));
        return true;
    }
    return false;
}

// ---- HardTarget

void HardTarget::StartTick() {
    drawnCard = DeckCard(0);
    if (!drawnCard) return;
    // Value and colour are copied at the start, so the later match uses what the card had in the
    // deck.
    drawnValue = drawnCard->properties.value;
    drawnColor = drawnCard->properties.cardColor;
}

bool HardTarget::Step(int stage) {
    if (stage == 2) {
        Draw(2);
        return true;
    }
    if (stage != 1) return false;
    if (!drawnCard) return true;
    Cards candidates;
    // Matching colour or value is an either-or test, so it is done by hand on top of the filter: a
    // blue 6 offers every blue card and every 6 found there. The drawn card would match itself and
    // is excluded.
    for (CommunityCard* card : Candidates(CardFilter().InnerRows().Unprotected().Except(drawnCard)))
        if (card->properties.cardColor == drawnColor || card->properties.value == drawnValue)
            candidates.push_back(card);
    OfferKill(candidates, KillMode::Normal, true);
    return true;
}

// ---- RandomRanger

void RandomRanger::StartTick() {
    drawnCards = {DeckCard(0), DeckCard(1)};
}

// actionsLeft runs 4 and 3 for the draws, 2 for the colour pick, then stays at 1 while kills
// repeat, and 0 finishes.
void RandomRanger::NextStep() {
    if (actionsLeft >= 3) {
        --actionsLeft;
        Draw(2);
        return;
    }
    if (actionsLeft == 2) {
        actionsLeft = 1;
        Cards drawn;
        for (CommunityCard* card : drawnCards)
            if (card) drawn.push_back(card);
        // With no drawn card there is no pick; selectedCard stays null and the kill step below
        // ends the card.
        if (!drawn.empty())
            PickCard(drawn, "SELECT COLOR", false, [this](CommunityCard& card) { selectedCard = &card; });
        return;
    }
    if (actionsLeft <= 0) return Finish();
    // Kills of the chosen colour repeat until none is left or the player skips one.
    Cards candidates;
    // Candidates are gathered anew on every pass, so killed cards drop out. Only the picked card
    // is spared; the other drawn card can be a target if it shares the colour.
    if (selectedCard)
        candidates = Candidates(
            CardFilter().Unprotected().Colour(selectedCard->properties.cardColor).Except(selectedCard));
    if (candidates.empty() || skippedAction) {
        actionsLeft = 0;
        return;
    }
    OfferKill(candidates, KillMode::Normal, true);
}

// ---- InShortSupply

void InShortSupply::StartTick() {
    if (CommunityCard* card = DeckCard(0)) drawnValue = card->properties.value;
}

// The value is fixed at the start, so every call after the draw takes the same branch: up to 2
// nothing, 3 to 6 one kill in rows 4 and 5, 7 to 10 one drag from row 4 to row 2, 11 and up two
// drags from the neutral row to row 0.
void InShortSupply::NextStep() {
    if (addDraw) {
        addDraw = false;
        Draw(BoardRows::neutral);
        return;
    }
    // No deck card counts as 0 and so ends the card.
    const int value = drawnValue.value_or(0);
    if (value <= 2) return Finish();
    if (value <= 10) {
        // The single-action branch lowers stuffLeft to 1, and the next call finishes here.
        if (stuffLeft != 2) return Finish();
        stuffLeft = 1;
        if (value <= 6) {
            OfferKill(Unprotected({4, 5}));
        } else {
            Cards movable = Candidates(CardFilter().InRows({4}).Movable());
            if (!movable.empty()) DragToRows(movable, {2}, false);
        }
        return;
    }
    if (stuffLeft <= 0) return Finish();
    --stuffLeft;
    Cards movable = Candidates(CardFilter().InRows({BoardRows::neutral}).Movable());
    if (!movable.empty()) DragToRows(movable, {0}, false);
}

// ---- Vengeance

void Vengeance::StartTick() {
    for (size_t i = 0; i < 3; ++i)
        if (CommunityCard* card = DeckCard(i)) {
            // Both lists skip missing cards, so they may hold fewer than three entries.
            drawnCards.push_back(card);
            drawnColors.push_back(card->properties.cardColor);
        }
}

// Switches the selection background off before every stage, then leaves the stage handling to the
// base class.
void Vengeance::NextStep() {
    CardHooks::Get().SetSelectingCardBackground(false);
    KillScript::NextStep();
}

bool Vengeance::Step(int stage) {
    switch (stage) {
        case 5:
        case 4:
        case 3:
            Draw(BoardRows::neutral);
            return true;
        case 2: {
            Cards candidates;
            // The drawn cards would match their own colours, so Holds keeps them out of the kill;
            // stage 1 needs them for the drag.
            for (CommunityCard* card : Unprotected(BoardRows::inner))
                if (!Holds(drawnCards, card) && std::find(drawnColors.begin(), drawnColors.end(),
                                                          card->properties.cardColor) != drawnColors.end())
                    candidates.push_back(card);
            OfferKill(candidates);
            return true;
        }
        case 1:
            if (!drawnCards.empty()) DragToRows(drawnCards, {2}, false);
            return true;
        default:
            return false;
    }
}

// The names are plain strings apart from the types, so renaming a class leaves its registered name
// unchanged.
void RegisterDrawKillCards() {
    FactionCardScripts::Register<Brainwash>("Brainwash");
    FactionCardScripts::Register<TheCompromizer>("TheCompromizer");
    FactionCardScripts::Register<Cobalt>("Cobalt");
    FactionCardScripts::Register<KillingSpree>("KillingSpree");
    FactionCardScripts::Register<ForceOfWill>("ForceOfWill");
    FactionCardScripts::Register<HardTarget>("HardTarget");
    FactionCardScripts::Register<RandomRanger>("RandomRanger");
    FactionCardScripts::Register<InShortSupply>("InShortSupply");
    FactionCardScripts::Register<Vengeance>("Vengeance");
}
