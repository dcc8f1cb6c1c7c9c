/*
 * Implements lasting effects that watch the cards in their own row and move, kill, double or
 * recolour them. Each RowEffectMove hands its work to React, whose first argument says whether the
 * card is ready; for all but ColorChangeLEC that means a card has been drawn, since its colour
 * picks the targets. Bladestorm, Particulizer and ColorChangeLEC also skip cards they have already
 * handled. The value methods estimate the same effects for the computer player without changing
 * the board, and the two row helpers choose where it places a card.
 */
#include "src/cards/effects/RowColourCards.h"

#include <nlohmann/json.hpp>

#include "src/actions/LastingEffectActions.h"
#include "src/cards/effects/AutomaticSteps.h"
#include "src/match/CardFilter.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCardScripts.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"

namespace {

CardManager* Board() {
    return CardManager::instance;
}
size_t CardsIn(int row) {
    return CardFilter().InRows({row}).Count();
}
int Round() {
    return GameManager::instance ? GameManager::instance->round : 1;
}
// The computer's colour test: the colour without lasting-effect changes against the drawn card's.
bool ComputerMatch(const LastingEffectCard& lasting, CommunityCard& card) {
    // Without a drawn card nothing matches, so the estimates below fall back to the value they
    // were given.
    return lasting.cardDrown && card.AnyRowColor() == lasting.cardDrown->properties.cardColor;
}

}  // namespace

// A free row scores twice its cards plus 6. With 3 cards in row 2 and 4 in row 1 the scores are 12
// and 14, so row 1 wins; on a tie row 2 stays, as row 1 must score strictly more. When both are
// taken, bestRowForAIPlay keeps its earlier value.
float ComputerRowChoice(const LastingEffectCard& card) {
    float value = 0;
    const bool row2Free = !LastingEffectBase::SlotOfRow(2), row1Free = !LastingEffectBase::SlotOfRow(1);
    if (row2Free) {
        value = 2.f * static_cast<float>(CardsIn(2)) + 6;
        card.bestRowForAIPlay = 2;
    }
    if (row1Free && 2.f * static_cast<float>(CardsIn(1)) + 6 > value) {
        value = 2.f * static_cast<float>(CardsIn(1)) + 6;
        card.bestRowForAIPlay = 1;
    }
    if (!row1Free && !row2Free) return -100;
    return value;
}

void ComputerPlaces(LastingEffectCard& card, int row) {
    const bool row1Free = !LastingEffectBase::SlotOfRow(1), row2Free = !LastingEffectBase::SlotOfRow(2);
    // Counts the rows again at placement instead of reading bestRowForAIPlay, with the same tie
    // rule in favour of row 2.
    if (row1Free && (!row2Free || CardsIn(1) > CardsIn(2)))
        row = 1;
    else if (row2Free)
        row = 2;
    // With both slots taken the given row stands; a placement onto a taken slot changes nothing.
    card.QueueComputerPlacement(row);
}

// ---- BlackMirror

void BlackMirror::PreActivateActions(int row) {
    // Row 6 - row is the mirror: 1 faces 5 and 2 faces 4. If a BlackMirror there has already drawn
    // a colour, the deck is cycled past that colour before this one draws. Otherwise both could
    // claim the same colour and send its cards to each other's row.
    auto* facing = SlotCardOf<BlackMirror>(SlotOfRow(6 - row));
    if (!facing || !facing->cardDrown) return;
    const CardColors taken = facing->cardDrown->properties.cardColor;
    CycleDeckWhile([taken](const CommunityCard& top) { return top.properties.cardColor == taken; });
}

void BlackMirror::RowEffectMove() {
    React(cardDrown != nullptr, [this] {
        cardsToMove = OwnRowCards();
        // The second argument is an offset, not a row: from row 2 it is +2, giving row 4, and from
        // row 5 it is -4, giving row 1.
        MoveMatching(cardsToMove, 6 - 2 * CurrentRow());
    });
}

float BlackMirror::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    // The card will end up on the other side, so its worth changes sign: 6 becomes -6.
    return ComputerMatch(*this, card) ? -valueSoFar : valueSoFar;
}

float BlackMirror::ValueOnBoard() const {
    // At least 1, as it is a divisor. A card of value 8 counts 12 in round 1 and 4 in round 3, so
    // the effect is worth less the later it is.
    const int round = std::max(1, Round());
    return SumOverDrawnColour(
        [round](int value) { return static_cast<float>(value) * 1.5f / static_cast<float>(round); });
}

// ---- Bladestorm and Particulizer: each new card of the colour acts once.

void Bladestorm::RowEffectMove() {
    React(cardDrown != nullptr, [this] {
        cardsOnRow = OwnRowCards();
        for (CommunityCard* card : cardsOnRow) {
            if (!MatchesDrawnColour(*card) || HandledBy(*card)) continue;
            // An empty mirrored row gets no kill request, yet the arriving card still uses up its
            // one trigger.
            if (CardsIn(MirroredRow()) > 0) Queue(std::make_shared<AIKillBiggestInRow>(MirroredRow()));
            MarkHandled(*card);  // also without a kill: the card never triggers again
        }
    });
}

// Shifts the estimate by the biggest unprotected card of the mirrored row, the likely victim, or
// by 0 if there is none. With a score of 5 and a victim of 7, an effect in row 2 gives -2 and one
// in row 4 gives 12.
float Bladestorm::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    if (!ComputerMatch(*this, card) || !Board()) return valueSoFar;
    const CommunityCard* highest = CardFilter().InRows({MirroredRow()}).Unprotected().FirstHighest();
    const int biggest = highest ? highest->properties.value : 0;
    return CurrentRow() < 3 ? valueSoFar - static_cast<float>(biggest)
                            : valueSoFar + static_cast<float>(biggest);
}

void Particulizer::RowEffectMove() {
    React(cardDrown != nullptr, [this] {
        cardsToMove = OwnRowCards();
        for (CommunityCard* card : cardsToMove) {
            if (!MatchesDrawnColour(*card) || HandledBy(*card)) continue;
            // No check for an empty row is needed, unlike in Bladestorm, because the arriving card
            // is itself in this row.
            Queue(std::make_shared<AIMultiplySmallestInRow>(CurrentRow(), 2, 4, nullptr));
            MarkHandled(*card);
        }
    });
}

float Particulizer::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    if (!ComputerMatch(*this, card) || !Board()) return valueSoFar;
    std::vector<CommunityCard*> candidates;
    for (CommunityCard* c : CardFilter().InRows({CurrentRow()}).Unprotected().OnBoard())
        if (c->AnyRowValue() > 3) candidates.push_back(c);
    // The card being judged joins the candidates, since once placed it could itself be the
    // smallest and be doubled.
    if (card.AnyRowValue() > 3) candidates.push_back(&card);
    auto least = CardFilter().Among(candidates).Value(Compare::LessOrEqual, 9999).AllLowest();
    if (least.empty()) return valueSoFar;
    // Doubling adds the card's own value once more. With 5 and 9 in row 4 and a 4 arriving with
    // score 4, the smallest is 4 and the result is 8; in row 2 it would be 0. Cards of 3 or less
    // are left out, and with no candidate the score stands.
    const auto value = static_cast<float>(least.front()->AnyRowValue());
    return CurrentRow() > 3 ? valueSoFar + value : valueSoFar - value;
}

// ---- ColorChangeLEC

void ColorChangeLEC::ApplyOwnSettings(const nlohmann::json& settings) {
    // The current colour is passed along as the fallback, purple unless something changed it
    // before.
    cardColor = ColourSetting(settings, "color", cardColor);
}

void ColorChangeLEC::RowEffectMove() {
    // No drawn card is needed, because the colour is the effect's own. A negative row means there
    // is no row to recolour.
    React(true, [this] {
        CardManager* board = Board();
        const int row = CurrentRow();
        if (!board || row < 0) return;
        for (CommunityCard* card : CardFilter().InRows({row}).From(*board)) {
            // Skipping handled cards keeps a repeated call from recolouring and recording the same
            // card twice.
            if (!HandledBy(*card)) RecolourAndRecord(*card, cardColor);
        }
        board->UpdateScoreUI();
        // Unlike the other effects here, this one clears inProcess itself, in the same pass as the
        // work.
        inProcess = false;
    });
}

void ColorChangeLEC::Recolour(CommunityCard& card, CardColors colour) {
    card.statusManager.Add<ColorChangeStatus>(this, colour);
}

float ColorChangeLEC::ValueOnBoard() const {
    GameManager* gm = GameManager::instance;
    const int left = gm ? gm->RoundLimit() - gm->round : 0;
    // The division is between integers: 4 rounds left give 10 + 20 = 30, and 3 give 10 + 26 = 36.
    // In the last round left is 0, so the check avoids dividing by it and the result is 10.
    return static_cast<float>(10 + (left != 0 ? 80 / left : 0));
}

// ---- SpecialDelivery

void SpecialDelivery::RowEffectMove() {
    React(cardDrown != nullptr, [this] {
        cardsToMove = OwnRowCards();
        const int row = CurrentRow();
        // As an offset, -row leads to row 0 and 6 - row leads to row 6: row 2 moves by -2, row 4
        // by +2.
        MoveMatching(cardsToMove, row < 3 ? -row : 6 - row);
    });
}

float SpecialDelivery::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    // In an outer row the card keeps its value without lasting effects, protected there.
    return ComputerMatch(*this, card) ? static_cast<float>(card.AnyRowValue()) : valueSoFar;
}

float SpecialDelivery::ValueOnBoard() const {
    constexpr float kSecurityModifierAllies = 2;
    return SumOverDrawnColour([](int value) { return static_cast<float>(value) * kSecurityModifierAllies; });
}

// ---- MouseTrap

void MouseTrap::RowEffectMove() {
    // While the hub is replaying, this effect queues no kills of its own.
    if (HubReplaying()) return;
    React(cardDrown != nullptr, [this] {
        cardsToMove = OwnRowCards();
        for (CommunityCard* card : cardsToMove) {
            if (!MatchesDrawnColour(*card)) continue;
            // One protected card of the colour cancels the reaction and ends the loop, so cards
            // after it are not looked at in this call.
            if (card->statusManager.allyProtected) return Cancel();  // a frozen card dies like any other
            Queue(std::make_shared<AICardKill>(card, CurrentRow()));
        }
    });
}

float MouseTrap::ModifyContextValueOfCard(CommunityCard& card, float valueSoFar) {
    // A matching card dies on arrival, so it is worth nothing here.
    return ComputerMatch(*this, card) ? 0 : valueSoFar;
}

float MouseTrap::ValueOnBoard() const {
    return SumOverDrawnColour([](int value) { return static_cast<float>(value); });
}

// Half the row score, which comes to the row's cards plus 3: 4 cards score 14 and give 7. With
// both slots taken the answer is -50. Calling this also updates bestRowForAIPlay through
// ComputerRowChoice.
float MouseTrap::AIValue() const {
    const float choice = ComputerRowChoice(*this);
    return choice < 0 ? -50 : static_cast<float>(static_cast<int>(choice) / 2);
}

void RegisterRowColourCards() {
    FactionCardScripts::Register<BlackMirror>("BlackMirror");
    FactionCardScripts::Register<Bladestorm>("Bladestorm");
    FactionCardScripts::Register<Particulizer>("Particulizer");
    FactionCardScripts::Register<ColorChangeLEC>("ColorChangeLEC");
    FactionCardScripts::Register<SpecialDelivery>("SpecialDelivery");
    FactionCardScripts::Register<MouseTrap>("MouseTrap");
}
