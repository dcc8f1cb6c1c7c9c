/*
 * Translates interruption moments and turns to and from their names, and fills a TurnControl from
 * the turn's starting card. The name lookups answer an unknown value with an empty view or
 * nullopt, so callers have to test the result.
 */
#include "src/match/TurnControl.h"

#include <iterator>
#include <utility>

#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraphServices.h"

namespace {

// Pairs rather than an array by number, because GameEnd is -1 and cannot be an index.
constexpr std::pair<InterruptionMoment, std::string_view> kMomentNames[] = {
    {InterruptionMoment::GameEnd, "GameEnd"},
    {InterruptionMoment::TurnStart, "TurnStart"},
    {InterruptionMoment::StartingCard, "StartingCard"},
    {InterruptionMoment::MovePhaseEnd, "MovePhaseEnd"},
    {InterruptionMoment::FactionPhaseStart, "FactionPhaseStart"},
    {InterruptionMoment::TurnEnd, "TurnEnd"},
};
constexpr std::string_view kTurnNames[] = {"Self", "Opponent", "Both"};

}  // namespace

std::string_view InterruptionMomentName(InterruptionMoment moment) {
    for (const auto& [m, name] : kMomentNames)
        if (m == moment) return name;
    return {};
}

std::optional<InterruptionMoment> InterruptionMomentFromName(std::string_view name) {
    for (const auto& [m, text] : kMomentNames)
        if (text == name) return m;
    return std::nullopt;
}

std::string_view InterruptionTurnName(InterruptionTurn turn) {
    // A negative number turns into a huge index here and fails the range test too.
    auto index = static_cast<size_t>(turn);
    return index < std::size(kTurnNames) ? kTurnNames[index] : std::string_view{};
}

std::optional<InterruptionTurn> InterruptionTurnFromName(std::string_view name) {
    for (size_t i = 0; i < std::size(kTurnNames); ++i)
        if (kTurnNames[i] == name) return static_cast<InterruptionTurn>(i);
    return std::nullopt;
}

void TurnControl::SetStartingCard(CommunityCard* card) {
    // A null card keeps the previous starting card and its counts.
    if (!card) return;
    auto& light = TurnGraphServices::Get().lightPhase;
    const bool aiTurn = GameManager::IsAITurn();
    for (size_t i = 0; i < startingCardMovements.size(); ++i) {
        startingCardMovements[i] = card->properties.movements[i];
        if (startingCardMovements[i] != 0 && light) light(2, !aiTurn);
    }
    startingCardHasFaction = card->properties.factionDraws > 0;
    // The flag passed for faction draws also needs the local player's turn, unlike the one for
    // movements.
    if (startingCardHasFaction && light) light(4, GameManager::LocalTurnNow() && !aiTurn);
    startingCard = card;
}

int TurnControl::GetDrawsByPhase() const {
    // drawPhase is a plain int, so a number such as 3 matches no case and reaches the 0 below.
    switch (static_cast<DrawPhase>(drawPhase)) {
        case DrawPhase::draws0:
            return draws0;
        case DrawPhase::draws1:
            return draws1;
        case DrawPhase::draws2:
            return draws2;
    }
    return 0;
}
