/*
 * Runs round-effect cards whose work is spread over several moments of later turns. While a card
 * is played, Step counts down its stages, lays the card on the table and books it on moment lists
 * for coming rounds. When such a moment arrives, MomentTick looks at which list is current: the
 * leading client works through the stages with LeadTick, the other one replays them. Earlier
 * moments end with Release so that the card survives to its last one, which ends with Destroy. The
 * lesson card at the end books no lists and reacts to kills instead.
 */
#include "src/cards/effects/MultiRoundCards.h"

#include <algorithm>

#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionManager.h"
#include "src/match/RoundEffectManager.h"

namespace {

using M = RoundEffectMode;

int ValueOf(const CommunityCard* card) {
    return card->properties.value;
}

bool Holds(const std::vector<CommunityCard*>& cards, const CommunityCard* card) {
    return std::find(cards.begin(), cards.end(), card) != cards.end();
}

}  // namespace

// ---- Prisma

void Prisma::StartTick() {
    // Played in round 4 this gives 4, 5 and 6: the card acts at the turn end of round 5 and is
    // destroyed at the turn start of round 6.
    const int round = CurrentRound();
    roundsToPlay = {round, round + 1, round + 2};
}

bool Prisma::Step(int stage) {
    switch (stage) {
        case 3:
            Place();
            return true;
        case 2:
            Book(M::TurnEnd1, roundsToPlay[1]);
            return true;
        case 1:
            Book(M::TurnSt1, roundsToPlay[2]);
            return true;
        default:
            return false;
    }
}

void Prisma::MomentTick() {
    // Compared by mode and round together, so the list has to be the very one that Step booked.
    if (currentList == actionsLists.Get(M::TurnEnd1, roundsToPlay[1])) {
        if (LeadsHere())
            LeadTick(7, ListEnd::Release,
                     [this](ListOfActions& list) { return TurnEndStage(list.stuffLeft); });
        return;
    }
    if (currentList == actionsLists.Get(M::TurnSt1, roundsToPlay[2])) {
        // No stages are left for this moment, so the tick goes straight to destroying the card.
        if (LeadsHere()) LeadTick(0, ListEnd::Destroy);
        return;
    }
    if ((CurrentListIs(M::TurnEnd2) || CurrentListIs(M::TurnSt2)) && ReplaysHere()) ReplayTick();
}

// Stages run from 7 down to 1 and hand their results on through two lists. neutralsBeforeMove
// remembers what could be dragged from row 3, and possibleAllies collects the revived card and the
// neutral that moved. Once one of those has gone to row 0 or 6, the one left over is doubled and
// protected.
bool Prisma::TurnEndStage(int stage) {
    switch (stage) {
        case 7:
            Reveal();
            break;
        case 6:
            if (!AfterlifeEmpty())
                PickAfterlifeCard("REVIVE", [this](CommunityCard& card) {
                    Revive(&card, BoardRows::staging);
                    possibleAllies.push_back(&card);
                });
            break;
        case 5:
            DragStagingCard({1, 5});
            break;
        case 4:
            // Remembered before the drag, because the next stage finds out which card was taken by
            // comparing these cards with the rows they are in afterwards.
            neutralsBeforeMove = MovableIn({3});
            if (!neutralsBeforeMove.empty()) DragToRows(neutralsBeforeMove, {1, 5}, false);
            break;
        case 3: {
            // A card from the list that is no longer in row 3 is the one that was dragged. If the
            // drag was skipped none is found, and the revived card is the sole candidate.
            auto moved = std::find_if(neutralsBeforeMove.begin(), neutralsBeforeMove.end(),
                                      [](CommunityCard* card) { return RowOf(card) != 3; });
            if (moved != neutralsBeforeMove.end()) possibleAllies.push_back(*moved);
            if (!possibleAllies.empty()) DragToRows(possibleAllies, {0, 6}, false);
            break;
        }
        case 2:
            // Drops the card that went to an allies row. The first one remaining is doubled, 6
            // becoming 12, and stage 1 protects that same card since the list does not change in
            // between.
            std::erase_if(possibleAllies,
                          [](CommunityCard* card) { return RowOf(card) == 0 || RowOf(card) == 6; });
            if (!possibleAllies.empty())
                SetValue(possibleAllies.front(), 2 * ValueOf(possibleAllies.front()));
            break;
        case 1:
            if (!possibleAllies.empty()) Protect(possibleAllies.front());
            break;
    }
    return true;
}

// ---- Firewall

bool Firewall::Step(int stage) {
    if (stage == 2) {
        Place();
        return true;
    }
    if (stage != 1) return false;
    // The opponent's next starting card and the end of that turn.
    Book(M::StartCard2, OpponentsNextRound());
    Book(M::TurnEnd2, OpponentsNextRound());
    return true;
}

void Firewall::MomentTick() {
    // The moments are booked as the opponent's, so the suffixes are the reverse of those in the
    // other cards: the replaying client meets them as moments of its own turn, ending in 1.
    if (CurrentListIs(M::StartCard1) || CurrentListIs(M::TurnEnd1)) {
        if (ReplaysHere()) ReplayTick();
        return;
    }
    if (!LeadsHere()) return;
    if (CurrentListIs(M::StartCard2)) {
        // Its reveal on the opponent's turn starts no bubble clock.
        if (!currentList->inProcess) disableTimer = true;
        return LeadTick(3, ListEnd::Release,
                        [this](ListOfActions& list) { return StartCardStage(list.stuffLeft); });
    }
    if (CurrentListIs(M::TurnEnd2)) LeadTick(0, ListEnd::Destroy);
}

// Returning true moves on to the next stage and false holds the present one for another tick.
// Three unfrozen neutral cards therefore take three ticks, and a fourth finds none left and goes
// on to the protection.
bool Firewall::StartCardStage(int stage) {
    if (stage == 3) {
        Reveal();
        return true;
    }
    if (stage == 2) {
        // One freeze per tick, protected cards included.
        auto unfrozen = Candidates(CardFilter().InRows({3}).Unfrozen());
        if (unfrozen.empty()) return true;
        Freeze(unfrozen.front());
        return false;
    }
    // AllHighest returns ties as well, and a choice is offered just for those: 12, 12 and 9 offer
    // the two twelves, while 12 and 9 protect the 12 without asking. With no unprotected card in
    // rows 1 and 2 neither branch runs.
    auto highest =
        CardFilter().InRows({1, 2}).Unprotected().Value(Compare::GreaterOrEqual, -2000).AllHighest();
    if (highest.size() > 1)
        OfferPick(highest, "PROTECT", false, [this](CommunityCard& card) { Protect(&card); });
    else if (highest.size() == 1)
        Protect(highest.front());
    return true;
}

// ---- ManyEyedOne

bool ManyEyedOne::Step(int stage) {
    switch (stage) {
        case 3:
            Place();
            return true;
        case 2:
            // Both moments belong to the same coming round. The turn start comes first and
            // releases the card, so that it is still there to be destroyed at the turn's end.
            Book(M::TurnEnd1, CurrentRound() + 1);
            Book(M::TurnSt1, CurrentRound() + 1);
            return true;
        case 1: {
            auto candidates = UnprotectedIn({4});
            if (candidates.empty()) return false;
            OfferPick(candidates, "KILL", false, [this](CommunityCard& card) { Kill(&card); });
            return true;
        }
        default:
            return false;
    }
}

void ManyEyedOne::MomentTick() {
    if ((CurrentListIs(M::TurnSt2) || CurrentListIs(M::TurnEnd2)) && ReplaysHere()) return ReplayTick();
    if (!LeadsHere()) return;
    if (CurrentListIs(M::TurnSt1))
        return LeadTick(1, ListEnd::Release, [this](ListOfActions&) {
            OfferPick(UnprotectedIn({5}), "KILL", false, [this](CommunityCard& card) { Kill(&card); });
            return true;
        });
    if (CurrentListIs(M::TurnEnd1))
        LeadTick(2, ListEnd::Destroy, [this](ListOfActions& list) {
            // The draw has to come first, since the drag of the last stage moves the card that the
            // draw put into the staging area.
            if (list.stuffLeft == 2)
                DrawToStaging();
            else
                DragStagingCard({2, 4});
            return true;
        });
}

// ---- TestActionsCard

TestActionsCard::TestActionsCard() {
    // A single countdown step is enough, because this card has nothing to place and just one
    // moment to book.
    form = StepForm::Countdown;
    stepCounter = 1;
}

void TestActionsCard::StartTick() {
    // It is not laid on the table: like any played card it goes to its owner's discard here, as it
    // does on the other client.
    FactionManager* fm = FactionManager::instance;
    // The search keeps the card from being entered in the discard a second time.
    if (fm && std::find(fm->p1Discard.begin(), fm->p1Discard.end(), this) == fm->p1Discard.end())
        fm->AddToDiscard(this, owner);
}

bool TestActionsCard::Step(int) {
    Book(M::TurnSt1, CurrentRound() + 1);
    return true;
}

void TestActionsCard::MomentTick() {
    if (CurrentListIs(M::TurnSt2) && ReplaysHere()) return ReplayTick();
    if (!CurrentListIs(M::TurnSt1) || !LeadsHere()) return;
    LeadTick(1, ListEnd::Release, [this](ListOfActions&) {
        CommunityCard* best = nullptr;
        // With >= the last of several equal highest cards wins: of 7, 9 and 9 the second 9 is
        // killed.
        for (CommunityCard* card : UnprotectedIn({3}))
            if (!best || ValueOf(card) >= ValueOf(best)) best = card;
        Kill(best);
        return true;
    });
}

// ---- LifeDealer_TUTORIAL

void LifeDealer_TUTORIAL::OnCommunityCardKilled(CommunityCard& card) {
    // A card killed more than once while the lesson card lies here is kept in the list once.
    if (!Holds(cardsToRevive, &card)) cardsToRevive.push_back(&card);
}

void LifeDealer_TUTORIAL::ReviveCards() {
    // It leaves the table once the moment's calls are over; the collected cards stay dead.
    RoundEffectManager* table = RoundEffectManager::instance;
    // With no kill collected the card stays on the table and waits for a later faction play.
    if (cardsToRevive.empty() || !table) return;
    // Both end-of-play hooks lead here and the collected cards are not cleared, so a second call
    // could arrive before the removal is done. The check keeps it from being listed twice.
    if (std::find(table->removeList.begin(), table->removeList.end(), this) == table->removeList.end())
        table->removeList.push_back(this);
}

void RegisterMultiRoundCards() {
    FactionCardScripts::Register<Prisma>("Prisma");
    FactionCardScripts::Register<Firewall>("Firewall");
    FactionCardScripts::Register<ManyEyedOne>("ManyEyedOne");
    FactionCardScripts::Register<TestActionsCard>("TestActionsCard");
    FactionCardScripts::Register<LifeDealer_TUTORIAL>("LifeDealer_TUTORIAL");
}
