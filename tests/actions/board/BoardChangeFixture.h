#pragma once
// A started headless match with every action family registered and a pending faction card whose
// script is its action list, so a test can queue a board-changing request or feed a relayed
// string and watch the action run tick by tick.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "src/actions/BoardActionHooks.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "tests/support/LogCapture.h"
#include "tests/support/MatchHarness.h"
#include "tests/support/ScriptCard.h"

namespace kyx::test {

// Notes what the actions ask of presentation and the recorder, with the tick it happened on.
struct RecordingBoardHooks : BoardActionHooks {
    std::function<int()> now = [] { return 0; };
    std::vector<std::pair<int, std::string>> calls;
    std::vector<BoardRecord> records;
    std::vector<std::string> testNotes;
    void Note(const std::string& what) { calls.emplace_back(now(), what); }
    void CastParticle(Particle p, kyx::Vector3) override {
        Note("particle " + std::to_string(static_cast<int>(p)));
    }
    void PlaySound(Sound s) override { Note("sound " + std::to_string(static_cast<int>(s))); }
    void CameraShake(float strength, float) override {
        Note("shake " + std::to_string(static_cast<int>(strength)));
    }
    void CastChains(const Chain&, const Chain&) override { Note("chains"); }
    void ShowScreenSprite(const std::string& name, bool shown) override {
        Note(name + (shown ? " on" : " off"));
    }
    void NoteTestTurnAction(const std::string& text) override { testNotes.push_back(text); }
    void Record(const BoardRecord& record) override { records.push_back(record); }
    // Ticks on which a call was made.
    std::vector<int> TicksOf(const std::string& what) const {
        std::vector<int> ticks;
        for (const auto& [tick, call] : calls)
            if (call == what) ticks.push_back(tick);
        return ticks;
    }
};

// Error lines logged while it lives.
struct ErrorLog : kyx::test::LogCapture {
    bool Has(const std::string& part) const { return Contains(part, kyx::LogLevel::Error); }
};

class BoardChange {
  public:
    explicit BoardChange(kyx::test::MatchConfig config = kyx::test::CardBoard::Config("Alice", "Bob", true))
        : b(std::move(config), [this](kyx::test::MatchClient& c) { c.boardActionHooks = &hooks; }) {
        hooks.now = [this] { return tick; };
        card = kyx::GameObject::Create("Script")->AddComponent<ScriptCard>();
        card->owner = b.hub().LocalPlayerName();
        card->cardID = "01-1-001";
        b.factions().pendingFactionCards.insert(b.factions().pendingFactionCards.begin(), card);
    }

    ActionList& F() { return card->actions; }
    CardManager& board() { return b.board(); }
    // One tick of the match; tick counts the ticks since the last Reset.
    void Tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            ++tick;
            b.Tick();
        }
    }
    // Ticks until the card's list is empty; the number of ticks it took.
    int RunOut(int limit = 3000) {
        int start = tick;
        while (!F().empty() && tick - start < limit) Tick();
        return tick - start;
    }
    void Feed(const std::string& wire) {
        b.relay().FeedOpponent(wire);
        b.relay().Pump();
    }
    template <class A, class... Args>
    std::shared_ptr<A> Queue(Args&&... args) {
        auto action = std::make_shared<A>(std::forward<Args>(args)...);
        F().push_back(action);
        return action;
    }
    // Deals the next deck card of the colour into a row (7: the staging row).
    CommunityCard* Deal(int row, CardColors color = CardColors::none) {
        for (CommunityCard* c : board().deckCards)
            if (color == CardColors::none || c->properties.cardColor == color)
                return board().DrawCommunity(row == 7, row, c->cardID, true);
        return nullptr;
    }
    CommunityCard* Dead(CardColors color = CardColors::none) {
        CommunityCard* c = Deal(2, color);
        board().KillCard(c);
        return c;
    }

    RecordingBoardHooks hooks;
    kyx::test::CardBoard b;
    ScriptCard* card = nullptr;
    int tick = 0;
};

}  // namespace kyx::test
