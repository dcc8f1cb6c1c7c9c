#pragma once
// A started headless match whose relayed strings go through the move dispatcher, with helpers
// to lay out community cards and to play drops the way the input manager ends a drag.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "tests/match/support/MatchHarness.h"

namespace card_testing {

// Records what the cards ask of presentation; keeps the states the match reads back.
struct RecordingCardHooks : CardHooks {
    std::vector<int> lit, hovered;
    std::vector<std::string> stats;
    std::vector<std::pair<std::string, int>> moves;
    int movementsChanged = 0;
    bool pc = true;
    bool IsPC() const override { return pc; }
    bool RecorderExists() const override { return true; }
    void ShowAreaParticles(int row) override { lit.push_back(row); }
    void ShowAreaHover(int row) override { hovered.push_back(row); }
    void RecordCommMove(const std::string& id, int row) override { moves.emplace_back(id, row); }
    void IncrementMatchStat(const std::string& stat, bool local) override {
        stats.push_back(stat + (local ? ":local" : ":opp"));
    }
    void ChangeRemainingMovements(int delta) override { movementsChanged += delta; }
    std::vector<std::pair<CardColors, int>> markers;
    void CreateNextMovementUI(CardColors color, int count) override { markers.emplace_back(color, count); }
};

inline match_testing::MatchConfig Config(const std::string& local, const std::string& opponent, bool host) {
    match_testing::MatchConfig c;
    c.localName = local;
    c.opponentName = opponent;
    c.host = host;
    c.seed = 7;
    return c;
}

class CardBoard {
  public:
    explicit CardBoard(match_testing::MatchConfig config = Config("Alice", "Bob", true))
        : match(std::move(config)) {
        CardHooks::Set(&hooks);
        MoveDispatcher::ClearFactories();
        RegisterMoveAndDrawFactories();
        match.relay().dispatcher = [this](const std::string& wire) {
            if (wire.find("/SelectedTurnOrderAction/") != std::string::npos)
                match.Dispatch(wire);
            else
                MoveDispatcher::handleActions(wire);
        };
        match.Start();
        match.RunUntil(match_testing::MatchStep::FirstTurn);
        // The turn graphs are not part of these tests: the tests queue the steps themselves.
        match.game().turn = 1;
        // A frame takes the opponent's placeholder card out of the pending faction cards.
        match.engine().RunFrames(1);
    }
    ~CardBoard() {
        CardHooks::Set(nullptr);
        MoveDispatcher::ClearFactories();
    }
    CardBoard(const CardBoard&) = delete;
    CardBoard& operator=(const CardBoard&) = delete;

    CardManager& board() { return match.board(); }
    GameManager& game() { return match.game(); }
    ActionList& G() { return match.game().pendingActions; }

    // The next deck card of the colour, drawn into row.
    CommunityCard* Deal(int row, CardColors color) {
        for (CommunityCard* card : board().deckCards)
            if (card->properties.cardColor == color)
                return board().DrawCommunity(false, row, card->cardID, true);
        return nullptr;
    }
    CommunityCard* DealId(int row, const std::string& id) {
        return board().DrawCommunity(false, row, id, true);
    }
    // The cards a consequence of the colour offers (rows 1..5, neither frozen nor protected).
    std::vector<CommunityCard*> Movable(CardColors color) {
        return board().GetCardsFromColor(color, nullptr);
    }

    template <class A, class... Args>
    std::shared_ptr<A> Queue(Args&&... args) {
        auto action = std::make_shared<A>(std::forward<Args>(args)...);
        G().push_back(action);
        return action;
    }

    // Ends a drag with the card lying at x, as the input manager's release does.
    void DropAt(CommunityCard* card, float x) {
        kyx::Vector3 at = card->transform().position();
        card->transform().SetPosition({x, at.y, at.z});
        card->OnReleaseDrag();
    }
    float RowCentre(int row) const {
        const auto& d = CardManager::instance->xDivisions;
        return (d[static_cast<size_t>(row)] + d[static_cast<size_t>(row) + 1]) / 2;
    }
    void Tick(int n = 1) { match.RunTicks(n); }
    bool Settle(int limit = 2000) {
        return match.RunUntil([this] { return G().empty(); }, limit);
    }

    std::vector<std::string> Row(int row) {
        std::vector<std::string> ids;
        for (CommunityCard* c : board().cardsOnBoard[static_cast<size_t>(row)]) ids.push_back(c->cardID);
        return ids;
    }
    // Rows as seen from the other side of the table (row r becomes 6 - r), then the plateau,
    // the deck and the afterlife, with values.
    std::string Snapshot(bool mirrored) {
        std::string out;
        auto list = [](const std::vector<CommunityCard*>& cards) {
            std::string s;
            for (CommunityCard* c : cards)
                s += " " + c->cardID + ":" + std::to_string(c->properties.value) +
                     (c->statusManager.allyProtected ? "p" : "") + (c->statusManager.frozen ? "f" : "");
            return s;
        };
        for (int r = 0; r < 7; ++r)
            out += std::to_string(r) + ":" +
                   list(board().cardsOnBoard[static_cast<size_t>(mirrored ? 6 - r : r)]) + " |";
        out += " 7:" + list(board().plateauCards) + " | deck:" + list(board().deckCards) +
               " | afterlife:" + list(board().afterlifeCards);
        return out;
    }

    RecordingCardHooks hooks;
    match_testing::MatchHarness match;
};

}  // namespace card_testing
