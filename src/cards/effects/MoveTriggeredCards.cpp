/*
 * Makes lasting effects answer community cards that move into their row, and scores those effects
 * for the computer player. A RowEffectMove here hands React a condition and a piece of work; the
 * work walks the row, skips cards that HandledBy reports, and then queues an action or changes the
 * card directly. PreActivateActions runs its course before that and settles which side or which
 * use applies, so the later reaction reads a flag instead of deciding again. The value methods
 * estimate what a move or a placement would be worth and leave the community cards unchanged.
 */
#include "src/cards/effects/MoveTriggeredCards.h"

#include <functional>

#include <nlohmann/json.hpp>

#include "src/actions/BoardActionSupport.h"
#include "src/actions/LastingEffectActions.h"
#include "src/cards/effects/AutomaticSteps.h"
#include "src/match/CardFilter.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RandomColorGenerator.h"

namespace {

CardManager* Board() {
    return CardManager::instance;
}
// Rows 1 and 2 for the local player, 4 and 5 for the other.
bool OnSideOf(int row, const std::string& player) {
    const bool localRow = row == 1 || row == 2;
    // Comparing the two booleans serves both players: row 4 with the other player's name gives
    // false == false, which is true. Rows 0, 3 and 6 fail the range test whichever name is passed.
    return (row >= 1 && row <= 5 && row != 3) && localRow == (player == HubLocalName());
}

}  // namespace

// ---- Negotiator

void Negotiator::RowEffectMove() {
    // The colour to match is read from cardDrown, so without that card there is nothing to react
    // to.
    React(cardDrown != nullptr, [this] {
        cardsOnRow = OwnRowCards();
        for (CommunityCard* card : cardsOnRow) {
            // The handled mark set below keeps a card from queueing a second action when the row
            // is walked again. Two unhandled matches in one walk queue two actions, one for each
            // card.
            if (!MatchesDrawnColour(*card) || HandledBy(*card)) continue;
            Queue(std::make_shared<AIDrawTwoKillLowest>(CurrentRow(), this));
            MarkHandled(*card);
        }
    });
}

// Shifts the value of a matching card by 7, downwards when the effect lies in row 1 or 2 and
// upwards in row 4 or 5: a card scored 10 becomes 3 in row 2 and 17 in row 4. Other colours keep
// their score.
float Negotiator::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    if (!cardDrown || card.AnyRowColor() != cardDrown->properties.cardColor) return valueSoFar;
    return CurrentRow() <= 2 ? valueSoFar - 7 : valueSoFar + 7;
}

// ---- Scrambler

void Scrambler::RowEffectMove() {
    React(true, [this] {
        cardsOnRow = OwnRowCards();
        // Without the shared sequence no card is recoloured or marked, and the score refresh is
        // left out too.
        if (!RandomColorGenerator::instance) return;
        for (CommunityCard* card : cardsOnRow) {
            if (HandledBy(*card)) continue;
            // Both clients walk the shared colour sequence in step, so they draw the same colours.
            CardColors colour = card->properties.cardColor;
            // Draws until the colour differs from the card's present one. The limit of kLength
            // draws ends the loop even if the sequence holds no other colour, and the last colour
            // drawn then stands. For a blue card the sequence blue, blue, green costs three draws,
            // and the next card goes on after that green, so the order of the cards matters.
            for (int draws = 0; colour == card->properties.cardColor && draws < RandomColorGenerator::kLength;
                 ++draws)
                colour = static_cast<CardColors>(RandomColorGenerator::instance->NextColor());
            RecolourAndRecord(*card, colour);
        }
        if (Board()) Board()->UpdateScoreUI();
    });
}

void Scrambler::Recolour(CommunityCard& card, CardColors colour) {
    // No father: the new colour stays when the Scrambler goes.
    card.statusManager.Add<ColorChangeStatus>(nullptr, colour);
    // Marked together with the new colour, so that a later walk in RowEffectMove skips the card
    // and does not use up further entries of the shared sequence for it.
    MarkHandled(card);
}

// Worth more as the match nears its end, in whole numbers: 8 rounds left give 80 / 8 + 10 = 20,
// and 3 left give 26 + 10 = 36. With no rounds left, or no GameManager, the zero check avoids the
// division and the result is 10.
float Scrambler::ValueOnBoard() const {
    GameManager* gm = GameManager::instance;
    const int left = gm ? gm->RoundLimit() - gm->round : 0;
    return static_cast<float>((left != 0 ? 80 / left : 0) + 10);
}

// ---- Immortal

void Immortal::PreActivateActions(int row) {
    // Settled once at placement for RowEffectMove to pass to its swaps. A row outside the four
    // slots leaves the flag as it was.
    if (row == 1 || row == 2 || row == 4 || row == 5) positive = OnSideOf(row, ownerName);
}

void Immortal::RowEffectMove() {
    React(cardDrown != nullptr, [this] {
        cardsToMove = OwnRowCards();
        for (CommunityCard* card : cardsToMove) {
            if (!MatchesDrawnColour(*card) || HandledBy(*card)) continue;
            // A card that is alone in the row queues no swap, but it is marked handled below
            // either way. The row is asked for again here, so the count is the present one and not
            // that of the list being walked.
            if (OwnRowCards().size() > 1)
                Queue(std::make_shared<AISwapAfterlife>(CurrentRow(), !positive, positive));
            MarkHandled(*card);
        }
    });
}

// Estimates the swap that this card's arrival would bring about. On the owner's side that is the
// lowest row card against the highest dead card, on the other side the highest row card against
// the lowest dead one. The difference then shifts the score, with the sign turned round for rows 1
// and 2.
float Immortal::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    CardManager* board = Board();
    if (!board || !cardDrown || card.AnyRowColor() != cardDrown->properties.cardColor) return valueSoFar;
    const int row = CurrentRow();
    const bool ownSide = OnSideOf(row, currentOwner);
    // The card being scored is added to the row's unprotected cards, so it takes part in the pick
    // as though it had already arrived and may itself be the one swapped out.
    std::vector<CommunityCard*> rowCards = CardFilter().InRows({row}).Unprotected().From(*board);
    rowCards.push_back(&card);
    // Values beyond -9999 to 9999 are never picked.
    CardFilter inRow = CardFilter().Among(std::move(rowCards));
    CardFilter dead = CardFilter().InAfterlife().On(*board);
    const auto rowPick = ownSide ? inRow.Value(Compare::LessOrEqual, 9999).AllLowest()
                                 : inRow.Value(Compare::GreaterOrEqual, -9999).AllHighest();
    const auto lifePick = ownSide ? dead.Value(Compare::GreaterOrEqual, -9999).AllHighest()
                                  : dead.Value(Compare::LessOrEqual, 9999).AllLowest();
    // Dead value minus row value, or 0 when either side has no pick. On the own side a row low of
    // 3 and a dead high of 10 give 7, on the other side a row high of 12 and a dead low of 2 give
    // -10.
    const float d =
        lifePick.empty() || rowPick.empty()
            ? 0
            : static_cast<float>(lifePick.front()->properties.value - rowPick.front()->AnyRowValue());
    return row <= 2 ? valueSoFar - d : valueSoFar + d;
}

// ---- Plus5Minus5

void Plus5Minus5::ApplyOwnSettings(const nlohmann::json& settings) {
    colorToAffect1 = ColourSetting(settings, "colorToAffect1", colorToAffect1);
    colorToAffect2 = ColourSetting(settings, "colorToAffect2", colorToAffect2);
}

void Plus5Minus5::CheckPossibleRows() {
    // The defaults are set before the base class looks at the slots. Once checkedPossibleRows is
    // true they are left alone, so a trigger chosen by PreActivateActions is not overwritten here.
    if (!checkedPossibleRows) {
        place = Place::row;
        trigger = Trigger::commMove;
    }
    LastingEffectCard::CheckPossibleRows();  // every slot, taken or not
}

// Chooses between the card's two uses. A taken slot turns it into a removal and returns before
// addValue is touched; a free slot makes it answer moves, adding 5 on its owner's side and taking
// 5 on the other. The removal flag is cleared first, so that a new placement can queue its own
// removal.
void Plus5Minus5::PreActivateActions(int row) {
    removalQueued_ = false;
    if (SlotOfRow(row)) {
        trigger = Trigger::removeRowEffect;
        return;
    }
    trigger = Trigger::commMove;
    addValue = OnSideOf(row, ownerName);
}

void Plus5Minus5::RowEffectMove() {
    React(true, [this] {
        CardManager* board = Board();
        const int row = CurrentRow();
        if (!board || row < 0) return;
        const float change = addValue ? 5.f : -5.f;
        for (CommunityCard* card : CardFilter().InRows({row}).From(*board)) {
            if (!Affects(card->properties.cardColor) || HandledBy(*card)) continue;
            // This card is given as the status's father, where the Scrambler passes none so that
            // its colour outlasts it.
            card->statusManager.Add<AddToValueStatus>(this, change);
            BoardRecord record;
            record.kind = BoardRecord::Kind::LECValue;
            record.turn = BoardActions::Turn();
            record.cardID = card->cardID;
            record.position = row;
            // Holds the change, 5 or -5, and not the value the card ends up with.
            record.score = static_cast<int>(change);
            record.fatherID = cardID;
            record.fatherOwner = currentOwner;
            BoardActions::Record(record);
            CardHooks::Get().IncrementMatchStat("CommShuffles", currentOwner == HubLocalName());
            card->statusManager.UpdateStatus();
        }
        board->UpdateScoreUI();
        inProcess = false;
    });
}

// Written to be called repeatedly while the removal runs: the first call queues it, and this and
// later calls tick the head of AIActions. During a replay it neither queues nor ticks.
void Plus5Minus5::RowEffectRemoveEffect(int row) {
    if (HubReplaying()) return;
    if (!removalQueued_) {
        removalQueued_ = true;
        inProcess = true;
        FactionCard* target = SlotOfRow(row);
        // An empty slot, or a card in it that is no lasting effect, adds no action to the list.
        if (LastingEffectBase* lasting = target ? target->AsLastingEffect() : nullptr)
            AIActions.push_back(std::make_shared<AIRowEffectRemove>(lasting, this));
    }
    // The removal does not leave this list: the placement ends by its own countdown.
    TickHeadStep(AIActions);
}

// Here the sign follows the present owner and not the row: an affected card scored 10 becomes 5
// for the local player's effect and 15 for the other's.
float Plus5Minus5::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    if (!Affects(card.AnyRowColor())) return valueSoFar;
    return currentOwner == HubLocalName() ? valueSoFar - 5 : valueSoFar + 5;
}

// Counts 5 for each affected card in the row, whether the effect adds or subtracts there, so three
// such cards make 15. Off the board it is worth 0.
float Plus5Minus5::ValueOnBoard() const {
    CardManager* board = Board();
    const int row = CurrentRow();
    if (!board || row < 0) return 0;
    float worth = 0;
    for (const CommunityCard* card : CardFilter().InRows({row}).From(*board))
        if (Affects(card->properties.cardColor)) worth += 5;
    return worth;
}

// Scores the slot rows and, besides returning the best score, leaves its row in bestRowForAIPlay.
// A free slot is worth the cards lying there, 1 for the first colour and 5 for the second: two
// blue and one green give 7 with the default colours. A slot held by the local player is worth
// what destroying that card would take away. A slot the computer holds itself counts 0. On equal
// scores the earlier row stays.
float Plus5Minus5::AIValue() const {
    CardManager* board = Board();
    float best = -100;
    for (int row : kSlotRows) {
        float worth = 0;
        FactionCard* slot = SlotOfRow(row);
        if (!slot && board) {
            for (const CommunityCard* card : CardFilter().InRows({row}).From(*board))
                worth += card->properties.cardColor == colorToAffect1   ? 1.f
                         : card->properties.cardColor == colorToAffect2 ? 5.f
                                                                        : 0.f;
        } else if (slot && slot->owner == HubLocalName()) {
            auto* lasting = dynamic_cast<LastingEffectCard*>(slot);
            worth = lasting ? lasting->ValueOnBoard() : 0;
        }
        if (worth > best) {
            removingEffect = false;
            bestRowForAIPlay = row;
            best = worth;
        }
    }
    return best;
}

void Plus5Minus5::IAPlaceCard(int row) {
    QueueComputerPlacement(row);
}

void RegisterMoveTriggeredCards() {
    FactionCardScripts::Register<Negotiator>("Negotiator");
    FactionCardScripts::Register<Scrambler>("Scrambler");
    FactionCardScripts::Register<Immortal>("Immortal");
    FactionCardScripts::Register<Plus5Minus5>("Plus5Minus5");
}
