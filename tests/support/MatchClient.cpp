#include "tests/support/MatchClient.h"

#include "src/actions/InterruptionActions.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/match/CardManager.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/GameManager.h"
#include "src/match/KyXAction.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchSteps.h"
#include "src/match/RoundEffectManager.h"
#include "src/matchcontext/MatchContext.h"
#include "tests/support/TestCards.h"

namespace kyx::test {

TestHub::TestHub(const MatchConfig& config)
    : localName(config.localName),
      opponentName(config.opponent == OpponentKind::Computer ? "Machine" : config.opponentName),
      opponentIsAI(config.opponent == OpponentKind::Computer),
      host(config.host),
      replay(config.replay),
      automatedTestMode(config.automatedTestMode),
      matchType(config.opponent == OpponentKind::Computer ? TypeOfMatch::AI : config.matchType),
      lessonNumber(config.lessonNumber),
      catalogue(config.catalogue.empty() ? DefaultCatalogue() : config.catalogue),
      communityDeck(config.communityDeck.empty() ? BuildCommunityDeck(catalogue, config.seed)
                                                 : config.communityDeck),
      factionCards(config.factionCards),
      localFactionDeck(config.localFactionDeck),
      opponentFactionDeck(config.opponentFactionDeck),
      localFaction(config.localFaction) {}

std::vector<const FactionCardData*> TestHub::FactionCatalogue(Factions faction) const {
    std::vector<const FactionCardData*> cards;
    for (const FactionCardData& card : factionCards)
        if (card.faction == faction) cards.push_back(&card);
    return cards;
}

void TestHub::SendAction(const std::string& wire) {
    sent.push_back(wire);
    if (onSend) onSend(wire);
}

MatchClient::MatchClient(const MatchConfig& config) : config(config), hub(config) {}
MatchClient::~MatchClient() = default;

void MatchClient::Build(std::unique_ptr<MatchSteps> standInSteps, bool ownEvents) {
    MatchContextSettings settings;
    if (config.turnGraphs) settings.graphFolder = std::string(KYX_SOURCE_DIR) + "/assets/data/turngraphs";
    switch (config.steps) {
        case MatchStepsKind::StandIn:
            settings.steps = std::move(standInSteps);
            break;
        case MatchStepsKind::Turn:
            break;  // the context's default
        case MatchStepsKind::None:
            settings.steps = std::make_unique<MatchSteps>();
            break;
    }
    settings.computerProfileFile = config.computerProfileFile;
    settings.seed = config.seed;
    settings.ownEvents = ownEvents;
    MatchSeams seams{installedHub,    installedMatchHooks, &cardHooks,   installedTurnHooks,
                     dispatcherHooks, boardActionHooks,    &factionHooks};
    seams.recorder = recorder;
    context = MatchContext::Create(seams, std::move(settings));
    context->game->initialCommunityCardsToDraw = config.initialCommunityCardsToDraw;
}

void MatchClient::Build(bool ownEvents) {
    Build(nullptr, ownEvents);
}

void MatchClient::Activate() {
    if (context) context->Activate();
}

// Parked rather than switched off: the resting client's trees are then inactive as before, and
// the switch on every tick visits only what must hear of it.
void MatchClient::SetRunning(bool running) {
    if (!context) return;
    context->gameObject().SetParked(!running);
    context->events->gameObject().SetParked(!running);
}

bool MatchClient::AtRest() {
    if (!inbox.empty() || installedHub->Echoes().Any()) return false;
    // A round-effect moment holds every other list until its pending cards are done.
    if (RoundEffectManager& table = roundEffects(); table.mode != RoundEffectMode::None) {
        const ActionList* moment = table.GetCurrentActionsList(table.mode);
        // The other player's card replays what arrives for it: with nothing left it waits.
        const auto* cards = table.PendingList(table.mode, game().round);
        const bool replays = cards && !cards->empty() && cards->front()->currentOwner != name();
        if (replays && (!moment || moment->empty())) return true;
        return moment && !moment->empty() && moment->front()->inProcess && moment->front()->playerControlled;
    }
    // A relayed move runs from the head of the list it was put in; a head waiting for a player
    // holds everything behind it.
    // A faction card being played runs until one of its choices waits for its player; the other
    // client's placeholder rests once it has run every action that arrived for it.
    if (FactionCard* first = factions().FirstPending()) {
        if (!first->IsEmptyFactionCard())
            return !first->actions.empty() && first->actions.front()->inProcess &&
                   first->actions.front()->playerControlled;
        // While it is active the match list cannot run here: whatever heads it waits for the card.
        if (first->PlaceholderActive()) return first->actions.empty();
    }
    const ActionList& list = game().pendingActions;
    // An open interruption menu waits for its player, like a drag.
    const auto waitsForMenu = [&] {
        return dynamic_cast<RFXInterruptionAction*>(list.front().get()) && context->interruptionMenu &&
               context->interruptionMenu->state == InterruptionMenu::State::open;
    };
    return list.empty() || (list.front()->inProcess && (list.front()->IsDragAction() ||
                                                        list.front()->IsFactPlayAction() || waitsForMenu()));
}

GameManager& MatchClient::game() {
    return *context->game;
}
CardManager& MatchClient::board() {
    return *context->board;
}
FactionManager& MatchClient::factions() {
    return *context->factions;
}
RoundEffectManager& MatchClient::roundEffects() {
    return *context->roundEffects;
}
kyx::GameObject& MatchClient::matchObject() {
    return context->gameObject();
}
LocalTimerManager& MatchClient::timers() {
    return *context->timers;
}

}  // namespace kyx::test
