#include "tests/cards/faction/CardScenario.h"

#include "src/actions/FactionFlowActions.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "tests/cards/faction/FactionWorld.h"
#include "tests/support/TestCards.h"

namespace faction_testing {

using kyx::test::MatchClient;
using kyx::test::MatchConfig;
using kyx::test::MatchStep;

namespace {

MatchConfig ScenarioConfig(std::vector<std::string> hostDeck, std::vector<std::string> guestDeck,
                           Factions hostFaction, std::vector<FactionCardData> catalogue) {
    MatchConfig config;
    config.steps = kyx::test::MatchStepsKind::Turn;
    config.turnGraphs = false;
    config.communityDeck = kyx::test::HostLeadsDeck();
    config.factionCards = catalogue.empty() ? TestFactionCards() : std::move(catalogue);
    config.localFactionDeck = std::move(hostDeck);
    config.opponentFactionDeck = std::move(guestDeck);
    config.localFaction = hostFaction;
    return config;
}

}  // namespace

CardScenario::CardScenario(std::vector<std::string> hostDeck, std::vector<std::string> guestDeck,
                           Factions hostFaction, std::vector<FactionCardData> catalogue)
    : match(ScenarioConfig(std::move(hostDeck), std::move(guestDeck), hostFaction, std::move(catalogue))) {
    match.StartMatch();
    if (!match.RunUntil(MatchStep::FirstTurn)) ADD_FAILURE() << "the match did not reach its first turn";
    // A frame gives the guest, who is not on turn, its placeholder card.
    match.Tick();
    Agree("at the first turn");
}

bool CardScenario::Agree(const std::string& where) {
    if (!match.Settle()) {
        ADD_FAILURE() << "moves still in flight " << where;
        return false;
    }
    return match.AssertAgree(where);
}

void CardScenario::SetBoard(const std::string& hostView) {
    match.SetBoard(hostView);
    Agree("after the board was set");
}

void CardScenario::Play(const std::string& cardID) {
    MatchClient& h = host();
    match.Queue(h, std::make_shared<FactPlayAction>());
    match.Tick();
    sentBeforePlay_ = h.hub.sent.size();
    FactionCard* card = nullptr;
    match.With(h, [&] { card = h.factions().FindInHand(h.name(), cardID); });
    if (!card) {
        ADD_FAILURE() << "the host holds no " << cardID;
        return;
    }
    match.With(h, [card] {
        card->transform().SetPosition({0, 0, -10});  // over the board
        card->OnReleaseDrag();
    });
    // The play reaches the host's pending cards once its echo has run there.
    match.RunUntil([&] { return Playing() != nullptr || PlayOver(); }, 400);
    Agree("after " + cardID + " was played");
}

void CardScenario::Drop(const std::string& card, int row) {
    match.Drop(host(), card, row);
    Agree("after the drop of " + card + " on row " + std::to_string(row));
}

FactionCard* CardScenario::Playing() {
    FactionCard* first = host().factions().FirstPending();
    return first && !first->IsEmptyFactionCard() ? first : nullptr;
}

bool CardScenario::PlayOver() {
    FactionCard* placeholder = guest().factions().FirstPending();
    return !Playing() && placeholder && placeholder->IsEmptyFactionCard() &&
           !placeholder->PlaceholderActive() && host().game().pendingActions.empty();
}

std::vector<std::string> CardScenario::HostSentTypes() {
    std::vector<std::string> types;
    const auto& sent = host().hub.sent;
    for (size_t i = sentBeforePlay_; i < sent.size(); ++i) {
        const std::string& wire = sent[i];
        size_t a = wire.find('/');
        size_t b = wire.find('/', a + 1);
        types.push_back(wire.substr(a + 1, b - a - 1));
    }
    return types;
}

}  // namespace faction_testing
