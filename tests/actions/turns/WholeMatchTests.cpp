#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "src/actions/ActionFactories.h"
#include "src/actions/EndMatchActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/TurnActions.h"
#include "src/actions/TurnFactories.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/TurnGraph.h"
#include "src/match/TurnGraphLoader.h"
#include "src/match/TurnGraphServices.h"
#include "tests/actions/turns/RecordingTurnHooks.h"
#include "src/match/CommDragSteps.h"
#include "tests/match/support/MatchPair.h"

using match_testing::MatchConfig;
using match_testing::MatchPair;

namespace {

std::string Id(int n, int copy = 0) {
    char id[16];
    std::snprintf(id, sizeof id, "05-1-%03d%d", n, copy);
    return id;
}

std::string Graphs(const std::string& name) { return std::string(KYX_SOURCE_DIR) + "/assets/data/turngraphs/" + name; }

// Each client's own graphs, hooks and ready notice.
struct Side {
    RecordingTurnHooks hooks;
    std::unique_ptr<TurnGraph> turn, gameEnd;
};

class WholeMatch : public ::testing::Test {
protected:
    void TearDown() override {
        pair.reset();
        TurnActionHooks::Set(nullptr);
        TurnGraphServices::Get() = saved;
    }

    // The host (Alice) wins the leader draw; the cards below the two leader cards come in deck order.
    void Begin(MatchConfig config) {
        saved = TurnGraphServices::Get();
        RegisterActionFactories();
        pair = std::make_unique<MatchPair>(config);
        pair->dispatcher = [](const std::string& wire) { MoveDispatcher::handleActions(wire); };
        pair->makeSteps = [](MatchPair::Client&) { return std::make_unique<TurnMatchSteps>(); };
        for (auto [client, side, other] : {std::tuple{&pair->host(), &host, &guest}, std::tuple{&pair->guest(), &guest, &host}}) {
            side->turn = LoadTurnGraphFile(Graphs("standard_turn.json"), TurnGraphKind::Turn).graph;
            side->gameEnd = LoadTurnGraphFile(Graphs("game_end.json"), TurnGraphKind::GameEnd).graph;
            ASSERT_TRUE(side->turn && side->gameEnd);
            Side* mine = side;
            Side* theirs = other;
            client->onActivate = [mine, theirs] {
                TurnActionHooks::Set(&mine->hooks);
                mine->hooks.opponentReady = theirs->hooks.readySent;
            };
        }
        pair->Start();
        pair->host().game->turnGraph = host.turn.get();
        pair->host().game->gameEndTurnGraph = host.gameEnd.get();
        pair->guest().game->turnGraph = guest.turn.get();
        pair->guest().game->gameEndTurnGraph = guest.gameEnd.get();
    }

    // The player on turn drops a card whenever a drag waits: the first offered card goes to the
    // row of its starting position; a movement takes the first card that can still move towards
    // the player's side all the way.
    void Play(MatchPair::Client& client) {
        GameManager& gm = *client.game;
        if (gm.turn != 1 || gm.pendingActions.empty() || !gm.pendingActions.front()->inProcess) return;
        KyXAction* head = gm.pendingActions.front().get();
        CardManager& board = *client.board;
        auto dropAt = [&board](CommunityCard* card, int row) {
            const auto& d = board.xDivisions;
            kyx::Vector3 at = card->transform().position();
            card->transform().SetPosition({(d[static_cast<size_t>(row)] + d[static_cast<size_t>(row) + 1]) / 2, at.y, at.z});
            card->OnReleaseDrag();
        };
        if (auto* pick = dynamic_cast<CommDragBase*>(head)) {
            if (pick->possibleDrags.empty()) return;
            CommunityCard* card = pick->possibleDrags.front();
            pair->With(client, [&] { dropAt(card, DropRules::StartingRow(card->properties.startingPosition)); });
        } else if (auto* move = dynamic_cast<CommDragConsequenceBase*>(head)) {
            if (move->moveFinished) return;
            for (CommunityCard* card : move->possibleDrags) {
                int row = board.FindCurrentPosition(card);
                if (row <= 0) continue;
                pair->With(client, [&] { dropAt(card, std::max(0, row - move->remainingMovements)); });
                return;
            }
        }
    }

    // The host's click on the turn-order picker: it plays first.
    void PlayUntilFinished() {
        bool picked = false;
        auto finished = [this] {
            return pair->host().game->round >= pair->host().game->RoundLimit() + 2 &&
                   pair->guest().game->round >= pair->guest().game->RoundLimit() + 2;
        };
        ASSERT_TRUE(pair->RunUntil(
            [&] {
                GameManager& gm = *pair->host().game;
                if (!picked && !gm.pendingActions.empty() && gm.pendingActions.front()->IsTurnOrderPickAction() &&
                    gm.pendingActions.front()->inProcess) {
                    pair->With(pair->host(), [&gm] { gm.PickTurnOrder(false); });
                    picked = true;
                }
                Play(pair->host());
                Play(pair->guest());
                return finished();
            },
            200000))
            << "host round " << pair->host().game->round << ", guest round " << pair->guest().game->round;
    }

    // Row r of the host is row 6 - r of the guest, card for card.
    void ExpectSameBoard() {
        CardManager& a = *pair->host().board;
        CardManager& b = *pair->guest().board;
        for (size_t r = 0; r < 7; ++r) {
            std::vector<std::string> mine, theirs;
            for (auto* c : a.cardsOnBoard[r]) mine.push_back(c->cardID);
            for (auto* c : b.cardsOnBoard[6 - r]) theirs.push_back(c->cardID);
            std::sort(mine.begin(), mine.end());
            std::sort(theirs.begin(), theirs.end());
            EXPECT_EQ(mine, theirs) << "host row " << r;
        }
        EXPECT_EQ(a.deckCards.size(), b.deckCards.size());
    }

    TurnGraphServices saved;
    Side host, guest;
    std::unique_ptr<MatchPair> pair;
};

// Every card is worth 5 but the two leader cards, and none moves others or grants draws: each
// turn puts one card on the side of the player on turn, so eight rounds end level.
MatchConfig LevelMatch() {
    MatchConfig config;
    config.catalogue = match_testing::DefaultCatalogue();
    for (auto& card : config.catalogue) {
        if (card.value != 1 && card.value != 16) card.value = 5;
        card.blue = card.black = card.brown = card.green = card.red = card.orange = card.grey = card.purple = 0;
        card.StoreMovements();
        card.communityDraws = card.factionDraws = 0;
    }
    config.communityDeck = {Id(16), Id(1)};
    for (int copy = 0; copy < 2; ++copy)
        for (int n = 2; n <= 15; ++n) config.communityDeck.push_back(Id(n, copy));
    return config;
}

TEST_F(WholeMatch, EightRoundsOfScriptedPicksEndLevelWithTheSameResultOnBoth) {
    Begin(LevelMatch());
    PlayUntilFinished();
    GameManager& a = *pair->host().game;
    GameManager& b = *pair->guest().game;
    EXPECT_EQ(a.gameResult, GameResults::Draw);
    EXPECT_EQ(b.gameResult, GameResults::Draw);
    EXPECT_EQ(pair->host().board->Player1Score(), 40);
    EXPECT_EQ(pair->host().board->Player2Score(), 40);
    EXPECT_EQ(pair->guest().board->Player1Score(), 40);
    EXPECT_EQ(host.hooks.presented, std::vector<std::string>{"Draw"});
    EXPECT_EQ(guest.hooks.presented, std::vector<std::string>{"Draw"});
    ExpectSameBoard();
    // Sixteen turn ends, one overtime at the game-end round, one end of match, sent by the
    // players on turn only.
    auto count = [this](const std::string& type) {
        return std::count_if(pair->host().delivered.begin(), pair->host().delivered.end(),
                             [&type](const std::string& w) { return w.find("/" + type) != std::string::npos; });
    };
    EXPECT_EQ(count("EndTurnAction"), 16);
    EXPECT_EQ(count("StartOvertimeAction"), 1);
    EXPECT_EQ(count("EndMatchAction"), 1);
    EXPECT_EQ(count("CommDrag/"), 16);
    EXPECT_EQ(pair->host().delivered, pair->guest().delivered) << "one relay, one order";
}

TEST_F(WholeMatch, MovesByColourKeepBothBoardsEqualAndTheResultsMirrored) {
    MatchConfig config;
    config.seed = 7;
    config.communityDeck = {Id(16), Id(1)};
    for (int copy = 0; copy < 2; ++copy)
        for (int n = 2; n <= 15; ++n) config.communityDeck.push_back(Id(n, copy));
    Begin(config);
    PlayUntilFinished();
    GameManager& a = *pair->host().game;
    GameManager& b = *pair->guest().game;
    ExpectSameBoard();
    const int local = pair->host().board->Player1Score();
    const int opponent = pair->host().board->Player2Score();
    EXPECT_EQ(pair->guest().board->Player1Score(), opponent);
    const GameResults expected = local > opponent ? GameResults::Victory : local < opponent ? GameResults::Defeat : GameResults::Draw;
    const GameResults mirrored = local > opponent ? GameResults::Defeat : local < opponent ? GameResults::Victory : GameResults::Draw;
    EXPECT_EQ(a.gameResult, expected);
    EXPECT_EQ(b.gameResult, mirrored);
    EXPECT_TRUE(std::any_of(pair->host().delivered.begin(), pair->host().delivered.end(),
                            [](const std::string& w) { return w.find("/CommDragConsequence/") != std::string::npos; }));
}

TEST_F(WholeMatch, TurnOrderTimeOutReleasesTheWaitingClient) {
    Begin(LevelMatch());
    // Nobody clicks: the leader's pick times out and tells the other client.
    ASSERT_TRUE(pair->RunUntil([this] { return pair->host().game->round >= 1 && pair->guest().game->round >= 1; }, 5000));
    EXPECT_FALSE(pair->guest().hub.IsWaitingForPlayer());
    EXPECT_NE(pair->host().game->inverseTurnOrder, pair->guest().game->inverseTurnOrder);
    EXPECT_NE(pair->host().game->turn, pair->guest().game->turn);
}

}  // namespace
