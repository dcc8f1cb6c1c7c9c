/*
 * Ties an interruption card to the pending lists of its moment and decides on each tick whether
 * this client leads or replays the effect. The settings supply the moment, from which a list name
 * is built and looked up with the side '1' or '2'. Booking takes the side from whose turn it is
 * now, while MomentTick tests the current list against both sides. Past the round limit the
 * game-end lists replace those of the moment.
 */
#include "src/cards/effects/InterruptionRFX.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/OutsideJson.h"
#include "src/actions/RoundEffectActions.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"

namespace {

// The comparison is strict: with a limit of 3, round 3 still uses the moment's lists and round 4
// is the first to use the game-end ones.
bool AfterRoundLimit() {
    GameManager* gm = GameManager::instance;
    return gm && gm->round > gm->RoundLimit();
}

// The moment's list name without its side.
std::string_view ListStem(InterruptionMoment moment) {
    switch (moment) {
        case InterruptionMoment::TurnStart:
            return "TurnSt";
        case InterruptionMoment::StartingCard:
            return "StartCard";
        case InterruptionMoment::MovePhaseEnd:
            return "MovePhEnd";
        case InterruptionMoment::FactionPhaseStart:
            return "FacPhSt";
        // GameEnd lands here too, so before the round limit a game-end card maps to the turn-end
        // lists.
        default:
            return "TurnEnd";
    }
}

// The side completes the name, as in "TurnSt" and '1' giving "TurnSt1". A name without a mode
// becomes None, with no log.
RoundEffectMode Named(std::string_view stem, char side) {
    return RoundEffectModeFromName(std::string(stem) + side).value_or(RoundEffectMode::None);
}

}  // namespace

void InterruptionRFX::SetActiveTurn(Turn activated) {
    // Both is refused and the earlier value kept, since MomentTick needs a single turn to tell the
    // leading side.
    if (activated == Turn::Both) {
        kyx::Debug::LogError("Card " + cardName + ": an activation is in one turn, not both");
        return;
    }
    activeTurn_ = activated;
}

RoundEffectMode InterruptionRFX::GetListToAddCard() const {
    const char side = GameManager::LocalTurnNow() ? '1' : '2';
    if (AfterRoundLimit()) {
        if (moment == InterruptionMoment::GameEnd || EndOfGame) return Named("GameEnd", side);
        kyx::Debug::LogError(cardName + " INCORRECT LIST!");
        return RoundEffectMode::None;
    }
    return Named(ListStem(moment), side);
}

std::optional<RoundEffectMode> InterruptionRFX::CorrectList(char side) const {
    if (AfterRoundLimit()) {
        if (moment == InterruptionMoment::GameEnd || EndOfGame) return Named("GameEnd", side);
        kyx::Debug::LogError(cardName + " INCORRECT LIST");
        // Unlike the None of GetListToAddCard, an empty result makes MomentTick's check fail
        // before any list is compared.
        return std::nullopt;
    }
    return Named(ListStem(moment), side);
}

void InterruptionRFX::ApplySettings(const std::string& text) {
    RoundEffectCard::ApplySettings(text);
    std::string refused;
    nlohmann::json settings = kyx::ParseOutsideJson(text, refused);
    if (!settings.is_object()) return;  // the base has said why
    auto named = [&](const char* key) -> std::string {
        const auto it = settings.find(key);
        return it != settings.end() && it->is_string() ? it->get<std::string>() : std::string();
    };
    if (auto m = InterruptionMomentFromName(named("moment")))
        moment = *m;
    else
        kyx::Debug::LogError("Card " + cardID +
                             ": no interruption moment in its settings; TurnStart is used");
    if (auto t = InterruptionTurnFromName(named("turn")))
        turn = *t;
    else
        kyx::Debug::LogError("Card " + cardID + ": no interruption turn in its settings; Self is used");
    // This key is optional: when it is absent or not a boolean, the member keeps its value without
    // a log.
    if (const auto it = settings.find("endOfGame"); it != settings.end() && it->is_boolean())
        EndOfGame = it->get<bool>();
}

void InterruptionRFX::MomentTick() {
    auto in = [this](const std::optional<RoundEffectMode>& list) { return list && CurrentListIs(*list); };
    const bool inList1 = in(CorrectList1());
    const bool inList2 = !inList1 && in(CorrectList2());
    if (!inList1 && !inList2) return;
    if (activeTurn_ == Turn::Both) return;
    // The owner's client leads only when list and activation agree. In list "2" with an activation
    // of Self, for instance, it falls back to DoActionsOnly.
    if (LeadsHere()) {
        const bool leads =
            (inList1 && activeTurn_ == Turn::Self) || (inList2 && activeTurn_ == Turn::Opponent);
        return leads ? DoActionsAndLeadRequests() : DoActionsOnly();
    }
    if (ReplaysHere()) DoActionsOnly();
}

void InterruptionRFX::Reveal() {
    Append(std::make_shared<RoundEffectRevealRequest>(*this));
}
