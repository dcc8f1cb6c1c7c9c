#pragma once
// The round-effect table of one match: both players' round-effect cards lying beside their side,
// the moment being served (mode) and the pending cards per moment and round. While a moment is
// set the match loop hands every tick here: the first pending card of the moment's list acts
// until it leaves the list; an empty list ends the moment.
//
// Names are in this client's view: a trailing 1 is the local player, 2 the opponent. Player
// numbers of the moment operations are 1 (local) and 2 (opponent), clamped to that range.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "src/match/KyXAction.h"
#include "src/match/MatchTypes.h"
#include "src/match/RoundEffectMode.h"

class FactionCard;

// One start of a round-effect card's bubble clock, listed by the timer-desync report.
struct TimerRoundEffectRecorder {
    TimerRoundEffectRecorder(std::string cardname, std::string cardCurrentOwner, int timeInMatch)
        : CardName(std::move(cardname)),
          CardCurrentOwner(std::move(cardCurrentOwner)),
          TimeInMatch(timeInMatch) {}
    std::string CardName;
    std::string CardCurrentOwner;
    int TimeInMatch = 0;
};

class RoundEffectManager : public kyx::Component {
  public:
    using Cards = std::vector<FactionCard*>;
    static inline RoundEffectManager* instance = nullptr;
    static constexpr int kRounds = 20;

    RoundEffectMode mode = RoundEffectMode::None;
    Cards roundEffects1, roundEffects2;  // table order: later cards lie on top
    // Cards that leave the table once the current moment's calls are over.
    Cards removeList;
    // Scene values: where the local player's row (0) and the opponent's (1) start, in the free
    // strips beside the board: above the deck, and below the afterlife (the opponent's discard
    // lies above it).
    std::array<kyx::Vector3, 2> roundEffectsPositions{kyx::Vector3{-62, 15, -2}, kyx::Vector3{62, -15, -2}};
    std::vector<TimerRoundEffectRecorder> lastTimerRoundEffects;

    RoundEffectManager() { instance = this; }
    ~RoundEffectManager() override {
        if (instance == this) instance = nullptr;
    }

    // The pending cards of a moment and round without any check of the round limit; GameEnd is one
    // list whatever the round. None for the mode None or a round outside the arrays.
    Cards* PendingList(RoundEffectMode listMode, int round);
    // The checked lookup: rounds 1 to the round limit (names with "GameEnd" also the game-end
    // round); anything else is logged with the sender's name and gives no list.
    Cards* GetListByNameAndRound(std::string_view name, int round, std::string_view sender);

    // One tick of the current moment: the first pending card acts; an empty list ends the moment.
    virtual void CustomUpdate();

    // Lays a played card on the table of its owner, face up or down.
    void AddRoundEffect(const std::string& ownerName, FactionCard* card, Face face);
    void AlignRoundEffects();

    // The moments. Turn start and turn end, and the end of the move phase, are entered once per
    // turn: both the turn graph and the turn's own end steps ask for them.
    void StartTurn(int player);
    void EndMovePhase(int player);
    void EndFactionPlay(int player);
    void EndTurn(int player);
    void StartCard(int player);

    // The timer-desync dialog's text: the error, then one line per started bubble clock.
    std::string TimerDesyncDescription(std::string_view error) const;

    void RemoveRoundEffects1();
    void RemoveRoundEffects2();
    void RemoveRoundEffectsBoth();

    // The owner's table card with that id (the last one wins); none is logged.
    FactionCard* GetCardOnBoard(const std::string& owner, const std::string& cardID);
    // An automatic move of card to toRow: the first card of the local table that collects such
    // moves keeps it, unless the move ends in row 0 or 6.
    void NoteAutomaticMove(CommunityCard* card, int toRow);
    // The copy of a card of that original owner standing on either table row (its owner's row
    // first, the last laid when several are), or none.
    FactionCard* TableCopy(const std::string& owner, const std::string& cardID) const;
    // TableCopy, else the copy being played: several copies of one id reach the same one on both
    // clients.
    FactionCard* StandingCopy(const std::string& owner, const std::string& cardID) const;
    Cards& RowOf(const std::string& owner);
    void RemoveCardFromAllLists(FactionCard* card);
    // The list of the first pending card of that moment in the current round; none when no card
    // is pending.
    ActionList* GetCurrentActionsList(RoundEffectMode listMode);

  private:
    void EnterMoment(RoundEffectMode moment, int player, RoundEffectHook ownerHook,
                     RoundEffectHook opponentHook);
    // The moment was already entered in this round (a second entry is ignored).
    bool EnteredAlready(RoundEffectMode moment);
    void RemoveFromRow(Cards& row, int discardSlot, FactionCard* card);

    std::array<std::array<Cards, kRounds>, 30> pendingRECLists_{};
    Cards gameEndList_;
    std::array<int, 30> enteredInRound_ = [] {
        std::array<int, 30> rounds{};
        rounds.fill(-1);
        return rounds;
    }();
};
