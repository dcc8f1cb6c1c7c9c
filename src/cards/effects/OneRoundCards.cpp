/*
 * Plays round-effect cards that do most of their work at once and stay booked until their owner's
 * next turn start. Step is given a falling stage number: Opening takes the first two stages to
 * place and book the card, and the card's own switch handles the rest. Picks answer through
 * callbacks, so the chosen cards are kept in members for later stages to act on. At the booked
 * moment MomentTick lets the leading client run MomentStage and then destroys the card, while the
 * other client replays. Criterion replaces this countdown with a NextStep of its own.
 */
#include "src/cards/effects/OneRoundCards.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "src/actions/BoardActionSupport.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/LastingEffectActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionManager.h"

namespace {

int ValueOf(const CommunityCard* card) {
    return card->properties.value;
}

CardManager* Board() {
    return CardManager::instance;
}

}  // namespace

// ---- the family

void OneRoundCard::MomentTick() {
    // MomentStages gives the number of stages to run before the card is destroyed. A card that
    // acts again at its owner's turn start supplies its work through MomentStage, as Poison does,
    // and needs no MomentTick of its own.
    if (CurrentListIs(RoundEffectMode::TurnSt1) && LeadsHere())
        return LeadTick(MomentStages(), ListEnd::Destroy, [this](ListOfActions&) {
            MomentStage();
            return true;
        });
    if (CurrentListIs(RoundEffectMode::TurnSt2) && ReplaysHere()) ReplayTick();
}

// Handles the two stages that the cards share and tells the caller whether it did. With first at
// 9, stage 9 places the card and stage 8 books it for the next round; from 7 down it returns false
// and the caller's switch takes over. The value passed as first must therefore be the stage the
// card starts from.
bool OneRoundCard::Opening(int stage, int first) {
    if (stage == first) {
        Place();
        return true;
    }
    if (stage == first - 1) {
        Book(RoundEffectMode::TurnSt1, CurrentRound() + 1);
        return true;
    }
    return false;
}

void OneRoundCard::DrawToRow(int row) {
    Append(std::make_shared<CommDrawRequestAction>(row, "null"));
}
void OneRoundCard::DrawToStaging() {
    Append(std::make_shared<CommDrawRequestAction>(true, true, "null"));
}

// ---- Counterpart and Salvation: two cards recoloured and protected

bool RecolourPair::Step(int stage) {
    if (Opening(stage, 9)) return true;
    // The same three actions run twice: stages 7, 6 and 5 work on slot 0, and stages 4, 3 and 2 on
    // slot 1.
    const size_t slot = stage >= 5 ? 0 : 1;
    switch (stage) {
        case 7:
        case 4:
            // Cards that already have the target colour are left out, so the card recoloured in
            // the first round is not offered again in the second.
            OfferPick(Candidates(CardFilter().InRows(rows_[slot]).Unprotected().NotColour(colour_)), Prompt(),
                      false, [this, slot](CommunityCard& card) { selectedCards[slot] = &card; });
            return true;
        case 6:
        case 3:
            Recolour(selectedCards[slot], colour_);
            return true;
        case 5:
        case 2:
            Protect(selectedCards[slot]);
            return true;
        case 1:
            return true;
        default:
            return false;
    }
}

// ---- Phobia: a card gains 18 and is protected

bool Phobia::Step(int stage) {
    if (Opening(stage, 5)) return true;
    switch (stage) {
        case 3:
            // The callback stores the pick, because the value and the protection are applied in
            // later stages.
            OfferPick(UnprotectedIn(BoardRows::inner), "SELECT", false,
                      [this](CommunityCard& card) { selectedCard = &card; });
            return true;
        case 2:
            AddValue(selectedCard, 18);
            return true;
        case 1:
            Protect(selectedCard);
            return true;
        default:
            return false;
    }
}

// ---- FrozenAssets: the owner's movable cards frozen, a card loses 8

bool FrozenAssets::Step(int stage) {
    if (Opening(stage, 5)) return true;
    switch (stage) {
        case 3: {
            auto movable = MovableIn({1, 2});
            // Freezes one card per pass. Repeat keeps the stage where it is, and the list is built
            // afresh next time, until no movable card is left in rows 1 and 2 and the countdown
            // goes on.
            if (!movable.empty()) {
                Freeze(movable.front());
                Repeat();
            }
            return true;
        }
        case 2:
            OfferPick(UnprotectedIn(BoardRows::inner), "REDUCE", false,
                      [this](CommunityCard& card) { selectedCard = &card; });
            return true;
        case 1:
            // A plain subtraction with no floor here: a card worth 5 is sent to -3.
            AddValue(selectedCard, -8);
            return true;
        default:
            return false;
    }
}

// ---- Gabriel: a draw into row 0, every card of rows 1 and 2 protected

bool Gabriel::Step(int stage) {
    if (Opening(stage, 4)) return true;
    if (stage == 2) {
        DrawToRow(0);
        return true;
    }
    if (stage != 1) return false;
    // Protects one card per pass, row 1 before row 2. Row 2 is looked at once row 1 has no
    // unprotected card left, and the stage ends when both are done. The card drawn into row 0 is
    // not part of this.
    auto unprotected = UnprotectedIn({1});
    if (unprotected.empty()) unprotected = UnprotectedIn({2});
    if (!unprotected.empty()) {
        Protect(unprotected.front());
        Repeat();
    }
    return true;
}

// ---- Neuromerge: values merged into the last pick, the best protected, the worst killed

bool Neuromerge::CanPlayRightNow() const {
    // The card takes three picks from rows 1 and 2, so it needs at least three unprotected cards
    // there.
    return hasScript && UnprotectedIn({1, 2}).size() > 2;
}

bool Neuromerge::Step(int stage) {
    if (Opening(stage, 9)) return true;
    switch (stage) {
        case 7:
        case 6:
        case 5: {
            auto candidates = UnprotectedIn({1, 2});
            // Earlier picks are taken out of the fresh list, so the three stages yield different
            // cards.
            std::erase_if(candidates, [this](CommunityCard* card) {
                return std::find(pickedCards.begin(), pickedCards.end(), card) != pickedCards.end();
            });
            // The last card picked is the one that receives the values. That is the pick of stage
            // 5, or an earlier one when a single candidate is left, and the prompt tells the
            // player so.
            const char* prompt = stage == 5 || candidates.size() == 1 ? "ADD VALUE" : "TAKE VALUE";
            OfferPick(candidates, prompt, false,
                      [this](CommunityCard& card) { pickedCards.push_back(&card); });
            return true;
        }
        case 4:
            // Picks worth 4, 6 and 10 leave the third at 20. With two picks the second gains the
            // value of the first, and a single pick changes nothing.
            if (pickedCards.size() == 2) AddValue(pickedCards[1], ValueOf(pickedCards[0]));
            if (pickedCards.size() == 3)
                AddValue(pickedCards[2], ValueOf(pickedCards[0]) + ValueOf(pickedCards[1]));
            return true;
        case 3:
            // Judged by the values after the merge: of 4, 6 and 20 the 20 is protected here and
            // the 4 is killed in the next stage. The check for an empty list comes first because
            // front needs at least one card.
            if (!pickedCards.empty())
                Protect(CardFilter()
                            .Among(pickedCards)
                            .Value(Compare::GreaterOrEqual, -100000)
                            .AllHighest()
                            .front());
            return true;
        case 2:
            // Two picks are required, since a single one would be both the highest and the lowest
            // and would be killed right after being protected.
            if (pickedCards.size() >= 2)
                Kill(CardFilter().Among(pickedCards).Value(Compare::LessOrEqual, 100000).AllLowest().front());
            return true;
        case 1:
            return true;
        default:
            return false;
    }
}

// ---- Maven: a neutral card takes an opponent's and an own card's values, moves and is protected

bool Maven::CanPlayRightNow() const {
    // One target of each kind must exist, matching the three picks that Step asks for.
    return hasScript && !UnprotectedIn({1, 2}).empty() &&
           !Candidates(CardFilter().InRows({3}).Movable()).empty() && !UnprotectedIn({4, 5}).empty();
}

bool Maven::Step(int stage) {
    if (Opening(stage, 8)) return true;
    switch (stage) {
        // Each pick fills its own slot: a pick that finds nothing leaves its slot empty.
        case 6:
            OfferPick(Candidates(CardFilter().InRows({3}).Movable()), "SELECT", false,
                      [this](CommunityCard& card) { neutralCard = &card; });
            return true;
        case 5:
            OfferPick(UnprotectedIn({4, 5}), "SELECT", false,
                      [this](CommunityCard& card) { opponentCard = &card; });
            return true;
        case 4:
            OfferPick(UnprotectedIn({1, 2}), "SELECT", false,
                      [this](CommunityCard& card) { selfCard = &card; });
            return true;
        case 3:
            // With a pick missing no value is added, not even a partial sum. An opponent card
            // worth 5 and an own card worth 7 raise the neutral card by 12, and those two keep
            // their values.
            if (neutralCard && opponentCard && selfCard)
                AddValue(neutralCard, ValueOf(opponentCard) + ValueOf(selfCard));
            return true;
        case 2:
            if (neutralCard) DragToRows({neutralCard}, {1, 5}, false);
            return true;
        case 1:
            Protect(neutralCard);
            return true;
        default:
            return false;
    }
}

// ---- Suffocator: a drawn and a revived card end on opposite sides, doubled and negated

bool Suffocator::Step(int stage) {
    if (Opening(stage, 9)) return true;
    CardManager* board = Board();
    if (!board) return false;
    // Sets a card's value by the side it ended on. Rows 0 to 2 double it and rows 4 to 6 make it
    // twice its size and negative, so 6 becomes 12 or -12. Because of the abs, -6 also becomes -12
    // on the opponent's side instead of turning positive. In row 3 the value stays.
    auto settle = [this](CommunityCard* card) {
        const int row = RowOf(card);
        if (row >= 0 && row <= 2) SetValue(card, 2 * ValueOf(card));
        if (row >= 4 && row <= 6) SetValue(card, -2 * std::abs(ValueOf(card)));
        return row;
    };
    switch (stage) {
        case 7:
            if (!board->deckCards.empty()) {
                // Noted before the draw is requested, while it is still at the front of the deck,
                // since later stages need to know which card was drawn.
                drawnCards.push_back(board->deckCards.front());
                DrawToStaging();
            }
            return true;
        case 6:
            if (board->afterlifeCards.empty()) {
                // Remembered so that stages 3 and 2, which place and settle a second card, are
                // skipped when none was revived.
                revivedCard = false;
            } else {
                const auto& afterlife = board->afterlifeCards;
                CommunityCard* card = afterlife[static_cast<size_t>(
                    BoardActions::MatchRandom().Range(0, static_cast<int>(afterlife.size())))];
                drawnCards.push_back(card);
                Append(std::make_shared<CardReviveRequest>(card, BoardRows::staging));
            }
            return true;
        case 5:
            OfferDrag(drawnCards, {1, 5}, false);
            return true;
        case 4:
            // Looks for the card that was dragged: the first one that is in neither the staging
            // area nor the neutral row. It is settled and taken off the list, so that what remains
            // is the card for stage 3.
            for (auto it = drawnCards.begin(); it != drawnCards.end(); ++it) {
                CommunityCard* card = *it;
                const int row = RowOf(card);
                if (row == BoardRows::staging || row == BoardRows::neutral) continue;
                settle(card);
                if (row >= 0 && row <= 2) protecc = card;
                movedToOpp = row >= 4 && row <= 6;
                // Erasing makes the iterator unusable, so the loop has to stop right after it.
                drawnCards.erase(it);
                break;
            }
            return true;
        case 3:
            if (!revivedCard) return true;
            // The second card goes to the side the first one did not take. If the first went to
            // the opponent, the second is sent to row 1 and becomes the one to protect; otherwise
            // it goes to row 5 and the first stays chosen.
            if (movedToOpp) {
                OfferDrag(drawnCards, {1}, false);
                if (!drawnCards.empty()) protecc = drawnCards.front();
            } else {
                OfferDrag(drawnCards, {5}, false);
            }
            return true;
        case 2:
            // Settled a stage after its drag, because the result depends on the row the card has
            // reached.
            if (revivedCard && !drawnCards.empty()) settle(drawnCards.front());
            return true;
        case 1:
            Protect(protecc);
            return true;
        default:
            return false;
    }
}

// ---- TheScarecrow: opponent cards pulled into row 4, two of them into row 1 and protected

bool TheScarecrow::CanPlayRightNow() const {
    return hasScript && !MovableIn({4, 5}).empty();
}

bool TheScarecrow::Step(int stage) {
    if (Opening(stage, 9)) return true;
    auto inRow4 = [](CommunityCard* card) { return RowOf(card) == 4; };
    switch (stage) {
        case 7: {
            auto candidates = MovableIn({5});
            // Cards are pulled from row 5 to row 4 one drag at a time. The stage repeats until
            // none can be moved or the player skips.
            if (candidates.empty() || skippedAction) return true;
            DragToRows(candidates, {4}, true);
            Repeat();
            return true;
        }
        case 6: {
            auto inRow = MovableIn({4});
            // A shuffle is needed just when there are more than two cards to choose from. With two
            // or fewer they are taken as they are.
            if (inRow.size() > 2) {
                ShufflePick(inRow, 4,
                            [this](const std::vector<CommunityCard*>& order) { shuffledCards = order; });
                return true;
            }
            shuffledCards = inRow;
            // Lowered by hand because stage 5 is run right here; otherwise the countdown would
            // come to stage 5 again and repeat its drag.
            stepCounter -= 1;  // stage 5 comes in the same tick
            return Step(5);
        }
        case 5:
            kyx::Debug::Log("Quedaban 2");
            // The limit keeps the range inside the list when the row held one card or none.
            cardsToDrag.assign(shuffledCards.begin(),
                               shuffledCards.begin() + std::min<size_t>(2, shuffledCards.size()));
            DragToRows(cardsToDrag, {1}, false);
            return true;
        case 4: {
            // A card that is no longer in row 4 is the one that was dragged. It is protected and
            // taken off the list, so it is not mistaken for the second card later.
            auto moved = std::find_if_not(cardsToDrag.begin(), cardsToDrag.end(), inRow4);
            if (moved != cardsToDrag.end()) {
                Protect(*moved);
                cardsToDrag.erase(moved);
            }
            return true;
        }
        case 3:
            kyx::Debug::Log("Quedaba 1");
            // With fewer than two cards to begin with there is no second one to pull over.
            if (shuffledCards.size() < 2) return true;
            cardsToDrag.clear();
            // Cards that have left row 4 are dropped, and the next one in shuffle order is
            // offered. From A, B and C with A already moved, that is B.
            std::erase_if(shuffledCards, [&](CommunityCard* card) { return !inRow4(card); });
            if (!shuffledCards.empty()) {
                cardsToDrag = {shuffledCards.front()};
                DragToRows(cardsToDrag, {1}, false);
            }
            return true;
        case 2:
            // The second card may still be in row 4 if its drag was skipped, so the test here asks
            // about its protection and not about its row.
            if (cardsToDrag.size() == 1 && !cardsToDrag.front()->statusManager.allyProtected)
                Protect(cardsToDrag.front());
            return true;
        default:
            return false;
    }
}

// ---- Poison: a kill now, and at the owner's next turn start the best opponent card of its colour

bool Poison::Step(int stage) {
    if (Opening(stage, 4)) return true;
    switch (stage) {
        case 2:
            // The colour is stored along with the card, because the card is killed in the next
            // stage while the colour is needed again at the owner's next turn start.
            OfferPick(UnprotectedIn(BoardRows::inner), "KILL", false, [this](CommunityCard& card) {
                cardSelected = &card;
                colorSelected = card.properties.cardColor;
            });
            return true;
        case 1:
            Kill(cardSelected);
            return true;
        default:
            return false;
    }
}

void Poison::MomentStage() {
    // Nothing was chosen at play: there is no colour to strike.
    if (!cardSelected) return;
    auto candidates = Candidates(CardFilter().InRows({4, 5}).Unprotected().Colour(colorSelected));
    CommunityCard* best = nullptr;
    // The last of several equal highest cards is taken: of 8, 11 and 11 the second 11 is struck.
    for (CommunityCard* card : candidates)
        if (!best || ValueOf(card) >= ValueOf(best)) best = card;
    Kill(best);
}

// ---- HardFreeze: the owner's row 2 protected, the opponent's row 4 frozen

bool HardFreeze::Step(int stage) {
    if (Opening(stage, 4)) return true;
    if (stage == 2 || stage == 1) {
        // The two stages share one pattern: stage 2 protects in row 2 and stage 1 freezes in row
        // 4, one card per pass, and Repeat holds the stage until its list is empty.
        auto next = stage == 2 ? UnprotectedIn({2}) : MovableIn({4});
        if (!next.empty()) {
            stage == 2 ? Protect(next.front()) : Freeze(next.front());
            Repeat();
        }
        return true;
    }
    return false;
}

// ---- GrimOrder: the two next community cards into row 1, tripled and doubled, one protected

void GrimOrder::StartTick() {
    // Only the cards the deck holds are read.
    const auto& deck = Board() ? Board()->deckCards : std::vector<CommunityCard*>{};
    // Both cards are noted before the first draw, because drawing changes what lies at the front
    // of the deck. A deck of one card leaves card2 null, and an empty one leaves both null, which
    // makes the stages below skip their draw and value.
    card1 = deck.size() > 0 ? deck[0] : nullptr;
    card2 = deck.size() > 1 ? deck[1] : nullptr;
}

bool GrimOrder::Step(int stage) {
    if (Opening(stage, 7)) return true;
    switch (stage) {
        case 5:
            if (card1) DrawToRow(1);
            return true;
        case 4:
            // The first card is tripled and the second doubled, so two cards worth 5 end at 15 and
            // 10. This relies on the draws bringing the cards in the order noted in StartTick.
            if (card1) SetValue(card1, ValueOf(card1) * 3);
            return true;
        case 3:
            if (card2) DrawToRow(1);
            return true;
        case 2:
            if (card2) SetValue(card2, ValueOf(card2) * 2);
            return true;
        case 1: {
            // Just the cards that were really there take part in the random choice, and with none
            // the index is not drawn at all.
            std::vector<CommunityCard*> drawn;
            for (CommunityCard* card : {card1, card2})
                if (card) drawn.push_back(card);
            if (!drawn.empty())
                Protect(drawn[static_cast<size_t>(
                    BoardActions::MatchRandom().Range(0, static_cast<int>(drawn.size())))]);
            return true;
        }
        default:
            return false;
    }
}

// ---- RedSky: opponent values back to their start, a card doubled and protected

bool RedSky::Step(int stage) {
    if (Opening(stage, 5)) return true;
    if (stage == 3) {
        // The opponent's lasting effects go one per empty tick, the highest slot first; a card
        // already asked for is not asked for again while its removal runs.
        FactionManager* fm = FactionManager::instance;
        if (!fm) return true;
        for (auto it = fm->rowEffectsCards.rbegin(); it != fm->rowEffectsCards.rend(); ++it) {
            FactionCard* placed = *it;
            // Passes over empty slots, effects held by this card's own side and those already
            // asked for. When nothing is left the loop ends without Repeat, and the countdown
            // moves on.
            if (!placed || placed->currentOwner == currentOwner ||
                std::find(lastingEffectsRemoved.begin(), lastingEffectsRemoved.end(), placed) !=
                    lastingEffectsRemoved.end())
                continue;
            lastingEffectsRemoved.push_back(placed);
            Append(std::make_shared<RemoveLECRequest>(placed->cardID, placed->owner));
            Repeat();
            return true;
        }
        return true;
    }
    if (stage == 2) {
        // Lowers raised values and leaves the rest alone: a card that started at 5 and stands at 9
        // goes back to 5, while one standing at 3 stays at 3.
        for (CommunityCard* card : Candidates(CardFilter().InRows({4, 5})))
            if (card->properties.value > card->properties.startingValue)
                SetValue(card, card->properties.startingValue);
        return true;
    }
    // From here doubleCardValueActions does the counting and Repeat holds the stage. At 2 a card
    // is offered and doubled in the callback, the next pass protects it, and at 0 the step returns
    // false.
    if (doubleCardValueActions <= 0) return false;
    Repeat();
    if (doubleCardValueActions == 2) {
        doubleCardValueActions = 1;
        OfferPick(UnprotectedIn(BoardRows::inner), "DOUBLE VALUE", false, [this](CommunityCard& card) {
            cardToDouble = &card;
            SetValue(&card, ValueOf(&card) * 2);
        });
        return true;
    }
    Protect(cardToDouble);
    doubleCardValueActions = 0;
    return true;
}

// ---- Criterion: two swaps with the afterlife, the revived cards protected

void Criterion::NextStep() {
    // Does one piece of work per call and returns, in a fixed order: placing at 2, booking at 1,
    // then the swaps, then the protections, and Finish when nothing is left.
    if (stepCounter > 0) {
        Opening(stepCounter, 2);
        --stepCounter;
        return;
    }
    if (swapsLeft > 0) {
        // Counted down before the checks below, so a swap that cannot be offered is used up as
        // well and the card still comes to its end.
        --swapsLeft;
        // Excluded from the choice rather than taken out of the afterlife, so both clients keep
        // one afterlife.
        std::vector<CommunityCard*> excluded;
        if (killedCard1) excluded.push_back(killedCard1);
        const auto candidates = UnprotectedIn(BoardRows::inner);
        const CardManager* board = Board();
        // The afterlife must hold something other than the card sent there by the first swap. If
        // that card is the sole one in it, the second swap is dropped before the player is asked
        // for a board card.
        const bool offered =
            board && std::any_of(board->afterlifeCards.begin(), board->afterlifeCards.end(),
                                 [this](const CommunityCard* dead) { return dead != killedCard1; });
        if (candidates.empty() || !offered) return;
        // Two picks are nested: the board card is chosen first, and its callback opens the choice
        // among the dead. The exclusion list is copied into the callback, since the local one ends
        // with this call. The first board card chosen fills killedCard1 and the second fills
        // killedCard2.
        PickCard(candidates, "SWAP", false, [this, excluded](CommunityCard& card) {
            (killedCard1 ? killedCard2 : killedCard1) = &card;
            PickAfterlifeCard("SWAP", excluded, [this, onBoard = &card](CommunityCard& dead) {
                revivedCards.push_back(&dead);
                Append(std::make_shared<SwapWithAfterlifeRequest>(onBoard, &dead));
            });
        });
        return;
    }
    // Protects one revived card per call and takes it off the list, so Finish is reached once the
    // list is empty.
    if (!revivedCards.empty()) {
        Protect(revivedCards.front());
        revivedCards.erase(revivedCards.begin());
        return;
    }
    Finish();
}

void RegisterOneRoundCards() {
    // The string is the name the class is registered under, so changing it changes how the card is
    // looked up, even if the class keeps its own name.
    FactionCardScripts::Register<Criterion>("Criterion");
    FactionCardScripts::Register<OpponentMovesRoundEffect>("OpponentMovesRoundEffect");
    FactionCardScripts::Register<Counterpart>("Counterpart");
    FactionCardScripts::Register<Phobia>("Phobia");
    FactionCardScripts::Register<FrozenAssets>("FrozenAssets");
    FactionCardScripts::Register<Gabriel>("Gabriel");
    FactionCardScripts::Register<Neuromerge>("Neuromerge");
    FactionCardScripts::Register<Maven>("Maven");
    FactionCardScripts::Register<Suffocator>("Suffocator");
    FactionCardScripts::Register<TheScarecrow>("TheScarecrow");
    FactionCardScripts::Register<Poison>("Poison");
    FactionCardScripts::Register<HardFreeze>("HardFreeze");
    FactionCardScripts::Register<GrimOrder>("GrimOrder");
    FactionCardScripts::Register<RedSky>("RedSky");
    FactionCardScripts::Register<Salvation>("Salvation");
}
