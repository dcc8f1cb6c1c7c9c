/*
 * Plays the interruption cards stage by stage and connects them to the flow of the match.
 * LeadStages works through list.stuffLeft; a stage body that returns true is done, while one that
 * returns false has set the counter itself or wants the same stage again. Choices come back
 * through callbacks that fill card members, and drags show up as changes on the board, so later
 * stages read those members or look at the rows afresh. Registration also fills the service hooks
 * that open the menu, book a card and activate it.
 */
#include "src/cards/effects/InterruptionCards.h"

#include <algorithm>
#include <array>
#include <numeric>

#include "engine/core/Log.h"
#include "src/actions/InterruptionActions.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraphServices.h"

namespace {

// The rows are the only condition, so protected and unmovable cards count as well.
size_t CardsIn(std::initializer_list<int> rows) {
    return CardFilter().InRows(rows).Count();
}

bool Holds(const std::vector<CommunityCard*>& cards, const CommunityCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

// ---- Assembler

void Assembler::DoActionsAndLeadRequests() {
    LeadStages(8, [this](ListOfActions& list) {
        const int stage = list.stuffLeft;
        if (stage == 8) {
            Reveal();
        } else if (stage == 7) {
            // The snapshot has to precede the first drag, because the later stages compare against
            // it to let each of these cards move only once.
            originalPositions = PositionSnapshot(MovableIn({1, 2}));
        } else {
            auto candidates = MovableIn({1, 2});
            // A card that has moved since the snapshot moves no more; a newcomer may.
            std::erase_if(candidates, [this](const CommunityCard* card) {
                return std::any_of(
                    originalPositions.begin(), originalPositions.end(),
                    [card](const CardAndPosition& r) { return r.card == card && HasMoved(r); });
            });
            // Stages 6 to 1 each offer one drag, six at most. After a skip, or with no candidate
            // left, the remaining stages pass without offering anything.
            if (!candidates.empty() && !list.skippedAction)
                DragByRows(std::move(candidates), 1, true, true, true);
        }
        return true;
    });
}

// ---- Breakout

std::vector<int> Breakout::TargetRows() const {
    // Gains are measured from the counts taken at stage 7. Starting with 4 own and 3 opposing
    // cards, a board of 6 and 3 has gains of 2 and 0, so the next card goes to rows 4 and 5; a
    // board of 5 and 4 has gains of 1 and 1, so it goes to rows 1 and 2.
    const int ownGain = static_cast<int>(CardsIn({1, 2})) - originalOwn;
    const int oppGain = static_cast<int>(CardsIn({4, 5})) - originalOpp;
    if (ownGain < 2 && oppGain < 1) return BoardRows::slotted;
    if (ownGain < 2) return {1, 2};
    return {4, 5};
}

void Breakout::DoActionsAndLeadRequests() {
    LeadStages(8, [this](ListOfActions& list) {
        const int stage = list.stuffLeft;
        if (stage == 8) {
            Reveal();
        } else if (stage == 7) {
            // These counts are the zero point for TargetRows and must be taken before any card is
            // placed. Stages 6 to 4 then request three draws, and stages 3 to 1 offer three drags.
            originalOwn = static_cast<int>(CardsIn({1, 2}));
            originalOpp = static_cast<int>(CardsIn({4, 5}));
        } else if (stage >= 4) {
            Append(std::make_shared<CommDrawRequestAction>(true, true, "null"));
        } else {
            CardManager* board = CardManager::instance;
            // The rows are worked out again for every drag, so each placement narrows the choice
            // for the next. Without a board the list is simply empty.
            DragToRows(board ? board->plateauCards : std::vector<CommunityCard*>{}, TargetRows(), false);
        }
        return true;
    });
}

// ---- TheAccountant

void TheAccountant::DoActionsAndLeadRequests() {
    LeadStages(3, [this](ListOfActions& list) {
        const int stage = list.stuffLeft;
        if (stage == 3) {
            Reveal();
        } else if (stage == 2) {
            auto cards = UnprotectedIn({1, 2});
            int mean = 0;
            // The check keeps a count of zero away from the remainder and the division. With no
            // cards the request still goes out, with an empty list and a mean of 0.
            if (!cards.empty()) {
                const int count = static_cast<int>(cards.size());
                // The values are added to a member and not to a fresh local, so the mean relies on
                // summation being zero when this stage starts.
                for (const CommunityCard* card : cards) summation += card->properties.value;
                // The mean rounded up: 3 and 4 give 4, -3 and -4 give -3.
                while (summation % count != 0) summation += 1;
                mean = summation / count;
            }
            Append(std::make_shared<ChangeValuesToListRequest>(cards, mean, nullptr));
        }
        return true;
    });
}

// ---- TheImitator

void TheImitator::DoActionsAndLeadRequests() {
    LeadStages(3, [this](ListOfActions& list) {
        const int stage = list.stuffLeft;
        if (stage == 3) {
            Reveal();
            return true;
        }
        if (stage == 2) {
            // The recruits are listed once here, and stage 1 uses the list up; a card that enters
            // row 2 afterwards gets no turn.
            ownRecruits = UnprotectedIn({2});
            return true;
        }
        // Stage 1 repeats, one recruit at a time, until none is left.
        if (ownRecruits.empty()) {
            list.stuffLeft = 0;
            return false;
        }
        // The recruit leaves the list before the pick is offered, so the stage moves on even if
        // nothing is picked. The pointer stays usable because the vector holds pointers, not the
        // cards.
        const CommunityCard* recruit = ownRecruits.front();
        ownRecruits.erase(ownRecruits.begin());
        // Row 4 is read anew for each recruit, so the candidates reflect what earlier picks did to
        // the board.
        auto candidates = UnprotectedIn({4});
        // A card is dropped only when both colour and value differ. For a red 5, a red 2 and a
        // blue 5 stay on offer, while a blue 2 goes.
        std::erase_if(candidates, [recruit](const CommunityCard* card) {
            return card->properties.cardColor != recruit->properties.cardColor &&
                   card->properties.value != recruit->properties.value;
        });
        OfferPick(std::move(candidates), "KILL", false, [this](CommunityCard& card) {
            Append(std::make_shared<CardKillRequest>(card.cardID, KillMode::Normal));
        });
        return false;
    });
}

// ---- TimeBomb

void TimeBomb::DoActionsAndLeadRequests() {
    LeadStages(3, [this](ListOfActions& list) {
        const int stage = list.stuffLeft;
        if (stage == 3) {
            Reveal();
        } else if (stage == 2) {
            std::vector<int> rows;
            FactionManager* fm = FactionManager::instance;
            // The slot index links the two arrays: entry i of rowEffectsCards belongs to row
            // kSlotRows[i]. Without a FactionManager all slot rows count as free.
            for (size_t slot = 0; slot < BoardRows::kSlotRows.size(); ++slot)
                if (!fm || !fm->rowEffectsCards[slot]) rows.push_back(BoardRows::kSlotRows[slot]);
            // When no row is free no pick is offered, and a selectedRow still at -1 makes the last
            // stage do nothing.
            if (!rows.empty()) PickRow(std::move(rows), [this](int row) { selectedRow = row; });
        } else if (selectedRow != -1) {
            const auto cards = UnprotectedIn({selectedRow});
            // Ties go to the earlier colour; with no card at all the colour is blue.
            constexpr std::array kOrder{CardColors::blue,  CardColors::black,  CardColors::brown,
                                        CardColors::green, CardColors::red,    CardColors::orange,
                                        CardColors::gray,  CardColors::purple, CardColors::none};
            CardColors best = CardColors::blue;
            long bestCount = 0;
            // The strict comparison is what lets the earlier colour win a tie: with two black and
            // two red cards, black sets bestCount to 2 and red's 2 does not exceed it.
            for (CardColors colour : kOrder) {
                const long count = std::count_if(
                    cards.begin(), cards.end(),
                    [colour](const CommunityCard* c) { return c->properties.cardColor == colour; });
                if (count > bestCount) best = colour, bestCount = count;
            }
            std::vector<CommunityCard*> ofColour;
            std::copy_if(cards.begin(), cards.end(), std::back_inserter(ofColour),
                         [best](const CommunityCard* c) { return c->properties.cardColor == best; });
            // Rows below 3 are the owner's side and gain 5 points per card; the other side loses
            // 5. In an empty row the list is empty too.
            Append(std::make_shared<AddPointsToListRequest>(ofColour, selectedRow < 3 ? 5 : -5, nullptr));
        }
        return true;
    });
}

// ---- Mechanize

void Mechanize::OfferChoice(std::vector<int> rows, size_t chosen) {
    auto candidates = MovableIn(std::move(rows));
    // Cards already chosen are excluded because the first swap brings a neutral card into rows 1
    // and 2, where it would otherwise be offered again for the second pair.
    std::erase_if(candidates, [this](const CommunityCard* card) { return Holds(selectedCards, card); });
    // The number of earlier picks must match exactly, so one missed pick closes all later offers.
    // If stage 5 yields nothing, the size stays at 1 and stages 3 and 2, which expect 2 and 3,
    // offer nothing.
    if (selectedCards.size() != chosen) return;
    OfferPick(std::move(candidates), "SWAP", false,
              [this](CommunityCard& card) { selectedCards.push_back(&card); });
}

void Mechanize::DoActionsAndLeadRequests() {
    LeadStages(7, [this](ListOfActions& list) {
        // Pairs sit next to each other in selectedCards: entries 0 and 1 for the first swap, 2 and
        // 3 for the second. An incomplete pair is not swapped, since the size must be exactly
        // first + 2.
        auto swap = [this](size_t first) {
            if (selectedCards.size() == first + 2)
                Append(
                    std::make_shared<SwapCommCardsRequest>(selectedCards[first], selectedCards[first + 1]));
        };
        switch (list.stuffLeft) {
            case 7:
                Reveal();
                break;
            case 6:
                OfferChoice({1, 2}, 0);
                break;
            case 5:
                OfferChoice({3}, 1);
                break;
            case 4:
                swap(0);
                break;
            case 3:
                OfferChoice({1, 2}, 2);
                break;
            case 2:
                OfferChoice({3}, 3);
                break;
            case 1:
                swap(2);
                break;
        }
        return true;
    });
}

// ---- SteelMoonfall

void SteelMoonfall::DoActionsAndLeadRequests() {
    LeadStages(5, [this](ListOfActions& list) {
        // Returns all movable cards that share the row's highest value, so movable cards worth 7,
        // 7 and 3 give both sevens.
        auto highestOf = [](int row) {
            return CardFilter().InRows({row}).Movable().Value(Compare::GreaterOrEqual, -9999).AllHighest();
        };
        switch (list.stuffLeft) {
            case 5:
                Reveal();
                return true;
            case 4:
                // The row is put to the player only when rows 4 and 5 both hold a movable card.
                // With none in either, row 4 is read and yields an empty list, which stage 2
                // passes over.
                if (MovableIn({5}).empty())
                    cardsToMove = highestOf(4);
                else if (!MovableIn({4}).empty())
                    PickRow({4, 5}, [this, highestOf](int row) {
                        // The callback holds its own copy of highestOf, so it does not depend on
                        // that local still existing when the row is answered.
                        if (row == 4 || row == 5)
                            cardsToMove = highestOf(row);
                        else
                            kyx::Debug::LogError("INCORRECT ROW SELECTED");
                    });
                else
                    cardsToMove = highestOf(5);
                return true;
            case 3:
                // This stage has no work of its own: it sets the counter to 2 by hand and returns
                // false so that it is not lowered again.
                list.stuffLeft = 2;
                return false;
            case 2:
                // Every card already pulled over (or gone) leaves the list; one drag each.
                std::erase_if(cardsToMove, [](const CommunityCard* card) {
                    // A card still in rows 4 to 6 is waiting to be pulled. The test reads the
                    // board and not the result of the drag, so a card that left those rows in
                    // another way is dropped from the list too.
                    const int row = RowOf(card);
                    return row < 4 || row > 6;
                });
                // Returning false with the counter untouched brings stage 2 back after each drag.
                // With two cards listed it offers two drags, then finds the list empty and sets
                // the counter to 1 for the final stage.
                if (cardsToMove.empty())
                    list.stuffLeft = 1;
                else
                    DragToRows(cardsToMove, {1}, false);
                return false;
            default:
                // The last stage goes the other way: one of the highest movable neutral cards is
                // offered for row 5.
                OfferDrag(highestOf(3), {5}, false);
                return true;
        }
    });
}

// ---- Registration

namespace {

// The booking of the activation finds its card the same way, so both reach one copy of the id.
InterruptionRFX* TableCard(const std::string& owner, const std::string& cardID) {
    // The cast gives null for a card of another kind, so callers have a single null check for a
    // missing manager, a missing card and a card that is no interruption.
    RoundEffectManager* rem = RoundEffectManager::instance;
    return rem ? dynamic_cast<InterruptionRFX*>(rem->GetCardOnBoard(owner, cardID)) : nullptr;
}

}  // namespace

void RegisterInterruptionCards() {
    FactionCardScripts::Register<Assembler>("Assembler");
    FactionCardScripts::Register<Breakout>("Breakout");
    FactionCardScripts::Register<TheAccountant>("TheAccountant");
    FactionCardScripts::Register<TheImitator>("TheImitator");
    FactionCardScripts::Register<TimeBomb>("TimeBomb");
    FactionCardScripts::Register<Mechanize>("Mechanize");
    FactionCardScripts::Register<SteelMoonfall>("SteelMoonfall");

    InterruptionServices& services = InterruptionServices::Get();
    // The list is checked before showing, so a local player with no card for this moment gets no
    // empty menu. The false result tells the caller that nothing was opened.
    services.openMenu = [](InterruptionMoment moment) {
        GameManager* gm = GameManager::instance;
        if (!InterruptionMenu::instance || !gm ||
            InterruptionMenu::GetList(HubLocalName(), gm->turn, moment).empty())
            return false;
        InterruptionMenu::Show(moment);
        return true;
    };
    services.closeMenu = [] { InterruptionMenu::Close(); };
    // The request is only built and handed back here, not queued. A null result means there is
    // nothing to book: the card is no interruption, no match is running, or the card names no
    // list.
    services.bookForMoment = [](FactionCard& card) -> ActionPtr {
        auto* interruption = dynamic_cast<InterruptionRFX*>(&card);
        GameManager* gm = GameManager::instance;
        if (!interruption || !gm) return nullptr;
        const RoundEffectMode list = interruption->GetListToAddCard();
        if (list == RoundEffectMode::None) return nullptr;
        return std::make_shared<AddRECToListRequest>(card, list, gm->round, false);
    };
    services.momentOf = [](const FactionCard& card) -> std::optional<InterruptionMoment> {
        auto* interruption = dynamic_cast<const InterruptionRFX*>(&card);
        if (!interruption) return std::nullopt;
        return interruption->moment;
    };
    // False means that no such interruption card was found on the table and no turn was set.
    services.activate = [](const std::string& owner, const std::string& cardID, InterruptionTurn turn) {
        InterruptionRFX* card = TableCard(owner, cardID);
        if (!card) return false;
        card->SetActiveTurn(turn);
        return true;
    };
    // Unlike openMenu, this asks about the player and turn it is given, not the local player and
    // the current turn. The hook receives the moment before the turn, while GetList takes them the
    // other way round.
    TurnGraphServices::Get().hasInterruptionCard = [](const std::string& player, InterruptionMoment moment,
                                                      int turn) {
        return !InterruptionMenu::GetList(player, turn, moment).empty();
    };
}
