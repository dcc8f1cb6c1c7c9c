/*
 * Runs six scripts in which a random pick, from the afterlife or from a row, steers later kills or
 * revives. Each NextStep call does at most one action and returns, while counters carry the stage
 * to the next call; some calls only switch phase. AfterStrike, FinalJudgement and NeutralStrike
 * copy the colour of a pick into a field before the card is revived or killed, and their kill
 * steps filter by that field. Number198 keeps the cards themselves and compares colours at the
 * end.
 */
#include "src/cards/faction/RandomPickKillCards.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"

namespace {

using Cards = std::vector<CommunityCard*>;

// AfterStrike passes revive slots that may be null; such a slot gets the colour none.
CardColors ColourOf(const CommunityCard* card) {
    return card ? card->properties.cardColor : CardColors::none;
}

}  // namespace

// ---- AfterStrike

void AfterStrike::StartTick() {
    // Picks and colours are fixed here, before a revive changes the afterlife. If it is empty, the
    // counts stay 0 and NextStep runs through its phases without an action.
    const Cards& dead = CardManager::CurrentAfterlife();
    if (dead.size() >= 3) {
        revivesLeft = killsLeft = 2;
        cardToRevive1 = RandomAfterlifeCard();
        // Drawn again until it differs from the first pick, so that one card cannot fill both
        // slots.
        do cardToRevive2 = RandomAfterlifeCard();
        while (cardToRevive2 == cardToRevive1);
    } else if (dead.size() == 2) {
        revivesLeft = killsLeft = 2;
        cardToRevive1 = dead[0];
        cardToRevive2 = dead[1];
    } else if (dead.size() == 1) {
        revivesLeft = killsLeft = 1;
        cardToRevive1 = dead[0];
    }
    colorRevived1 = ColourOf(cardToRevive1);
    colorRevived2 = ColourOf(cardToRevive2);
}

// stuffLeft 2 is the revive phase and 1 the kill phase, and each spends one extra call to switch.
// With two cards, the second slot is served first in both phases; with one card, only the first
// slot is used.
void AfterStrike::NextStep() {
    if (stuffLeft == 2) {
        if (revivesLeft == 2) {
            revivesLeft = 1;
            Revive(cardToRevive2, BoardRows::neutral);
        } else if (revivesLeft == 1) {
            revivesLeft = 0;
            Revive(cardToRevive1, BoardRows::neutral);
        } else {
            stuffLeft = 1;
        }
        return;
    }
    if (stuffLeft != 1) return Finish();
    CardColors colour = CardColors::none;
    if (killsLeft == 2) {
        colour = colorRevived2;
        killsLeft = 1;
    } else if (killsLeft == 1) {
        colour = colorRevived1;
        killsLeft = 0;
    } else {
        stuffLeft = 0;
        return;
    }
    // Both revived cards are exempt from both kills, since they may share a colour.
    OfferKill(Candidates(CardFilter()
                             .InnerRows()
                             .Unprotected()
                             .Colour(colour)
                             .Except(cardToRevive1)
                             .Except(cardToRevive2)),
              KillMode::Normal, true);
}

// ---- FinalJudgement

void FinalJudgement::NextStep() {
    if (actionsLeft <= 0) return Finish();
    // The old value is compared: 3 revives, 2 and 1 each offer a kill.
    if (actionsLeft-- == 3) {
        if (CommunityCard* card = RandomAfterlifeCard()) {
            colorRevived = card->properties.cardColor;
            Revive(card, 2);
        }
        return;
    }
    // After an empty afterlife the colour is still none, and both kill steps pass without an
    // offer.
    if (colorRevived != CardColors::none)
        OfferKill(Candidates(CardFilter().InRows({4}).Unprotected().Colour(colorRevived)));
}

// ---- Number198

bool Number198::CanPlayRightNow() const {
    return KillScript::CanPlayRightNow() && AfterlifeCount() > 1;
}

// stuffLeft falls from 5: stages 5 and 4 revive, 3 and 2 place, and 1 kills.
void Number198::NextStep() {
    if (stuffLeft <= 0) return Finish();
    const int stage = stuffLeft--;
    if (stage >= 4) {
        Revive(RandomAfterlifeCard(), BoardRows::staging);
        return;
    }
    if (stage == 3) {
        if (StagingCards().empty()) return;
        // Kept as a separate list because later stages need the placed cards as well as those
        // still in staging.
        cardsRevived = StagingCards();
        DragToRows(cardsRevived, {0, 2, 4, 6}, false);
        return;
    }
    if (stage == 2) {
        if (StagingCards().empty()) return;
        // The first placement decides the second: a card in row 0 or 6 sends the other to the
        // recruits rows, otherwise the allies rows are offered.
        const bool inAllies =
            std::any_of(cardsRevived.begin(), cardsRevived.end(), [](const CommunityCard* c) {
                const int row = Row(c);
                return row == 0 || row == 6;
            });
        DragToRows(StagingCards(), inAllies ? BoardRows::recruits : BoardRows::allies, false);
        return;
    }
    // The revived cards drop out by the same colour test, as each matches itself.
    Cards candidates;
    for (CommunityCard* card : Unprotected(BoardRows::inner))
        if (std::none_of(cardsRevived.begin(), cardsRevived.end(), [card](const CommunityCard* revived) {
                return revived->properties.cardColor == card->properties.cardColor;
            }))
            candidates.push_back(card);
    OfferKill(candidates);
}

// ---- Divinity

bool Divinity::CanPlayRightNow() const {
    // At least four neutrals are required, one for each kill step. Protected ones count, since the
    // kills ignore protection too.
    return KillScript::CanPlayRightNow() && CardFilter().InRows({BoardRows::neutral}).Count() > 3;
}

// actionsLeft 6 to 3 are kills, 2 and 1 are revives into row 1, and at 0 the flag chooses between
// an extra revive and the finish.
void Divinity::NextStep() {
    if (actionsLeft >= 3) {
        --actionsLeft;
        // Protected and frozen neutrals die too.
        OfferKill(Candidates(CardFilter().InRows({BoardRows::neutral})));
        return;
    }
    if (actionsLeft >= 1) {
        --actionsLeft;
        if (CommunityCard* card = RandomAfterlifeCard()) {
            // A flag and not a count: revived cards worth 2 and 4 still bring only one extra.
            if (card->properties.value <= 4) resurrectAdditional = true;
            Revive(card, 1);
        }
        return;
    }
    if (!resurrectAdditional) return Finish();
    resurrectAdditional = false;
    Revive(RandomAfterlifeCard(), 2);
}

// ---- DisputeResolution

bool DisputeResolution::CanPlayRightNow() const {
    return KillScript::CanPlayRightNow() && !Unprotected({4}).empty();
}

void DisputeResolution::ReviveToStaging() {
    Revive(RandomAfterlifeCard(), BoardRows::staging);
}

// The kill phase comes first and loads either stuffLeftWin or stuffLeftLose, never both. With
// neither loaded, the script finishes.
void DisputeResolution::NextStep() {
    if (stuffLeftKill > 0) {
        const int stage = stuffLeftKill--;
        if (stage == 3) {
            Cards targets = Unprotected({4});
            if (targets.size() >= 2)
                ShufflePick(targets, 4, [this](const Cards& order) { shuffledCards = order; });
            else
                shuffledCards = targets;
        } else if (stage == 2 && !shuffledCards.empty()) {
            CommunityCard* target = shuffledCards.front();
            const Cards& dead = CardManager::CurrentAfterlife();
            // Tested before KillNow, so that the target's own death cannot count as the match.
            const bool colourInAfterlife =
                std::any_of(dead.begin(), dead.end(), [target](const CommunityCard* c) {
                    return c->properties.cardColor == target->properties.cardColor;
                });
            if (colourInAfterlife)
                stuffLeftWin = 4;
            else
                stuffLeftLose = 2;
            KillNow(target);
        }
        return;
    }
    if (stuffLeftWin > 0) {
        // Stages 4 and 2 revive, 3 and 1 place, so the two cards come through staging one at a
        // time.
        const int stage = stuffLeftWin--;
        if (stage % 2 == 0)
            ReviveToStaging();
        else
            DragStagingCard(BoardRows::loyalists);
        return;
    }
    if (stuffLeftLose > 0) {
        if (stuffLeftLose-- == 2)
            ReviveToStaging();
        else
            DragStagingCard(BoardRows::recruits);
        return;
    }
    Finish();
}

// ---- NeutralStrike

void NeutralStrike::NextStep() {
    if (CardManager::instance) CardManager::instance->StopShowingCard();
    CardHooks::Get().SetSelectingCardBackground(false);
    if (stuffLeft == 3) {
        stuffLeft = 2;
        Cards neutrals = Unprotected({BoardRows::neutral});
        if (neutrals.empty()) return Finish();
        if (neutrals.size() > 2) {
            kyx::Debug::Log("more than 2");
            ShufflePick(neutrals, BoardRows::neutral, [this](const Cards& order) { shuffledCards = order; });
        } else {
            shuffledCards = neutrals;
        }
        // The counts are equal, so each neutral killed has one follow-up: five neutrals give 2 and
        // 2, a lone one gives 1 and 1.
        neutralKillsLeft = otherKillsLeft = neutrals.size() >= 2 ? 2 : 1;
        return;
    }
    if (stuffLeft == 2) {
        // The second card of the shuffled order dies first.
        if (neutralKillsLeft >= 1 && shuffledCards.size() >= static_cast<size_t>(neutralKillsLeft)) {
            // The counter doubles as index: 2 takes element 1 and fills colorKilled2, 1 takes
            // element 0 and fills colorKilled1.
            CommunityCard* victim = shuffledCards[static_cast<size_t>(neutralKillsLeft - 1)];
            (neutralKillsLeft == 2 ? colorKilled2 : colorKilled1) = victim->properties.cardColor;
            --neutralKillsLeft;
            KillNow(victim);
        } else {
            stuffLeft = 1;
        }
        return;
    }
    if (stuffLeft != 1) return Finish();
    CardColors colour = CardColors::none;
    if (otherKillsLeft == 2) {
        colour = colorKilled2;
    } else if (otherKillsLeft == 1) {
        colour = colorKilled1;
    } else {
        stuffLeft = 0;
        return;
    }
    --otherKillsLeft;
    // A colour still none means that no neutral was killed for this slot; the step is spent
    // without an offer.
    if (colour != CardColors::none)
        OfferKill(Candidates(CardFilter().InnerRows().Unprotected().Colour(colour)), KillMode::Normal, true);
}

void RegisterRandomPickKillCards() {
    FactionCardScripts::Register<AfterStrike>("AfterStrike");
    FactionCardScripts::Register<FinalJudgement>("FinalJudgement");
    FactionCardScripts::Register<Number198>("Number198");
    FactionCardScripts::Register<Divinity>("Divinity");
    FactionCardScripts::Register<DisputeResolution>("DisputeResolution");
    FactionCardScripts::Register<NeutralStrike>("NeutralStrike");
}
