/*
 * Plays a match between two clients to its end, with scripted clicks and drops in place of the
 * players. The constructor builds the pair, gives each side its own hooks and turn graphs and
 * starts the match; PlayUntilFinished then runs the loop and lets Play make at most one input per
 * client at each check for the end. The hooks and the turn graph services are global, so the hooks
 * are switched when a client is activated, and the destructor puts the saved services back.
 */
#include "tests/actions/turns/WholeMatchDriver.h"

#include <algorithm>
#include <cstdio>

#include "src/actions/ActionFactories.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/TurnFactories.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphLoader.h"
#include "src/match/TurnGraphServices.h"

using match_testing::MatchConfig;
using match_testing::MatchPair;

namespace turns_testing {

namespace {

std::string Graphs(const std::string& name) {
    return std::string(KYX_SOURCE_DIR) + "/assets/data/turngraphs/" + name;
}

}  // namespace

// The number is padded to three digits and followed by the copy: Id(7, 1) gives 05-1-0071.
std::string Id(int n, int copy) {
    char id[16];
    std::snprintf(id, sizeof id, "05-1-%03d%d", n, copy);
    return id;
}

// Thirty cards: 16 and 1 come first, then two runs of 2 to 15 with 14 cards each.
std::vector<std::string> HostLeadsDeck() {
    std::vector<std::string> deck = {Id(16), Id(1)};
    for (int copy = 0; copy < 2; ++copy)
        for (int n = 2; n <= 15; ++n) deck.push_back(Id(n, copy));
    return deck;
}

// Levels the catalogue: cards other than 1 and 16 get the same value, and no card keeps colours or
// extra draws.
MatchConfig LevelMatch() {
    MatchConfig config;
    config.catalogue = match_testing::DefaultCatalogue();
    for (auto& card : config.catalogue) {
        if (card.value != 1 && card.value != 16) card.value = 5;
        card.blue = card.black = card.brown = card.green = card.red = card.orange = card.grey = card.purple =
            0;
        card.StoreMovements();
        card.communityDraws = card.factionDraws = 0;
    }
    config.communityDeck = HostLeadsDeck();
    return config;
}

WholeMatchDriver::WholeMatchDriver(MatchConfig config) {
    // Copied before the factories are registered, so that it holds the services as they were
    // before this driver.
    saved_ = std::make_unique<TurnGraphServices>(TurnGraphServices::Get());
    RegisterActionFactories();
    pair_ = std::make_unique<MatchPair>(std::move(config));
    pair_->dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
    pair_->makeSteps = [](MatchPair::Client&) { return std::make_unique<TurnMatchSteps>(); };
    for (auto [client, side, other] :
         {std::tuple{&pair_->host(), &host_, &guest_}, std::tuple{&pair_->guest(), &guest_, &host_}}) {
        side->turn = LoadTurnGraphFile(Graphs("standard_turn.json"), TurnGraphKind::Turn).graph;
        side->gameEnd = LoadTurnGraphFile(Graphs("game_end.json"), TurnGraphKind::GameEnd).graph;
        Side* mine = side;
        Side* theirs = other;
        // The server's ready notice: the other client has sent its own.
        client->onActivate = [mine, theirs] {
            TurnActionHooks::Set(&mine->hooks);
            mine->hooks.opponentReady = theirs->hooks.readySent;
        };
    }
    pair_->Start();
    for (auto [client, side] : {std::pair{&pair_->host(), &host_}, std::pair{&pair_->guest(), &guest_}}) {
        // The games get raw pointers only; the sides go on owning the graphs.
        client->game->turnGraph = side->turn.get();
        client->game->gameEndTurnGraph = side->gameEnd.get();
    }
}

WholeMatchDriver::~WholeMatchDriver() {
    // The match goes first, while the hooks and services it has been using are still in place.
    pair_.reset();
    TurnActionHooks::Set(nullptr);
    TurnGraphServices::Get() = *saved_;
}

bool WholeMatchDriver::Finished() {
    GameManager& a = *pair_->host().game;
    GameManager& b = *pair_->guest().game;
    // Both clients must be two rounds past the limit: with a limit of 8, neither may be below
    // round 10.
    return a.round >= a.RoundLimit() + 2 && b.round >= b.RoundLimit() + 2;
}

void WholeMatchDriver::Play(MatchPair::Client& client) {
    GameManager& gm = *client.game;
    if (gm.pendingActions.empty() || !gm.pendingActions.front()->inProcess) return;
    // The drop completes the head, which may leave its list: keep it alive meanwhile.
    ActionPtr keep = gm.pendingActions.front();
    KyXAction* head = keep.get();
    // The picked_ flag belongs to the driver, not to a client, so one click is made in the whole
    // match.
    if (clickTurnOrder && !picked_ && head->IsTurnOrderPickAction()) {
        picked_ = true;
        pair_->With(client, [&gm] { gm.PickTurnOrder(false); });
        return;
    }
    if (gm.turn != 1) return;
    CardManager& board = *client.board;
    auto dropAt = [&board](CommunityCard* card, int row) {
        const auto& d = board.xDivisions;
        kyx::Vector3 at = card->transform().position();
        // Row n lies between divisions n and n + 1, and the card is put halfway: borders at 2 and
        // 4 give an x of 3.
        card->transform().SetPosition(
            {(d[static_cast<size_t>(row)] + d[static_cast<size_t>(row) + 1]) / 2, at.y, at.z});
        card->OnReleaseDrag();
    };
    if (auto* pick = dynamic_cast<CommDragBase*>(head)) {
        if (pick->possibleDrags.empty()) return;
        CommunityCard* card = pick->possibleDrags.front();
        pair_->With(client, [&] { dropAt(card, DropRules::StartingRow(card->properties.startingPosition)); });
    } else if (auto* move = dynamic_cast<CommDragConsequenceBase*>(head)) {
        if (move->moveFinished) return;
        for (CommunityCard* card : move->possibleDrags) {
            int row = board.FindCurrentPosition(card);
            if (row <= 0) continue;
            // One card is dropped per call. With 3 movements left, a card in row 5 goes to row 2,
            // and one in row 2 stops at row 0, which leaves the remainder for a later call.
            pair_->With(client, [&] { dropAt(card, std::max(0, row - move->remainingMovements)); });
            return;
        }
    }
}

bool WholeMatchDriver::PlayUntilFinished(int maxTicks) {
    return pair_->RunUntil(
        [this] {
            Play(pair_->host());
            Play(pair_->guest());
            return Finished();
        },
        maxTicks);
}

}  // namespace turns_testing
