#pragma once
// The dispatcher of relayed move strings: decides from a string's type which action to build,
// which list receives it, which waiting flags it clears and which match statistic it counts.
// Both clients build the same actions on the same lists from the same string.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "src/actions/ActionRecording.h"
#include "src/actions/MoveType.h"
#include "src/actions/MoveWire.h"
#include "src/match/KyXAction.h"

class CommunityCard;

// Reads the fields of one move for an action factory. Rows come out in this client's numbering
// and list names in this client's view; a field that does not hold what is asked marks the move
// bad, and the dispatcher then drops it whole.
class MoveReader {
  public:
    MoveReader(const MoveWire::DecodedMove& move, bool own, bool fromOpponent)
        : move_(move), own_(own), fromOpponent_(fromOpponent) {}

    const MoveWire::DecodedMove& move() const { return move_; }
    bool own() const { return own_; }
    bool fromOpponent() const { return fromOpponent_; }
    std::string_view sender() const { return move_.sender(); }
    size_t size() const { return move_.size(); }

    std::string Text(size_t field);
    // A player name field: it must name one of the two players of the match.
    std::string PlayerName(size_t field);
    int Int(size_t field);
    bool Bool(size_t field);
    // Mirrored when the sender is the other player (6 - row; 7 stays 7 where keepStaging).
    int Row(size_t field, bool keepStaging);
    RoundEffectMode ListName(size_t field);  // the converted name of a round-effect list
    std::string ListNameText(size_t field);
    std::vector<std::string> IdsFrom(size_t field) const;
    template <class E>
    E Number(size_t field, int lowest, int highest) {
        int v = Int(field);
        if (ok() && (v < lowest || v > highest)) Fail(field, "out of range");
        return static_cast<E>(v);
    }

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    void Fail(size_t field, std::string_view why);

  private:
    const MoveWire::DecodedMove& move_;
    bool own_;
    bool fromOpponent_;
    std::string error_;
};

// What the dispatcher tells the recorder and the screen; the defaults do nothing.
class MoveDispatcherHooks {
  public:
    virtual ~MoveDispatcherHooks() = default;
    using Stat = MatchStats;
    virtual void IncrementMatchStat(Stat stat, const std::string& playerName) {
        ActionRecording::Get().IncrementMatchStatFor(static_cast<int>(stat), playerName);
    }
    virtual void RecordTurnEnd(int turn) { ActionRecording::Get().RecordTurnEnd(turn); }
    virtual void RecordMessage(int turn, const std::string& text, const std::string& sender) {
        ActionRecording::Get().RecordMessage(turn, text, sender);
    }
    virtual void RecordTimerAction(int order, const std::string& data) {
        ActionRecording::Get().RecordTimerAction(order, data);
    }
    virtual void RecordFactOnTop(int turn, const std::string& cardName) {
        ActionRecording::Get().RecordFactOnTop(turn, cardName);
    }
    virtual void ShowOpponentMessage(const std::string& /*text*/) {}
    virtual void HideFactionBubble(const std::string& /*cardId*/, const std::string& /*owner*/) {}
    virtual void SetBoardEffectMode(int /*mode*/) {}
    virtual void CastSmokeContainer() {}
    virtual void DestroySmokeContainer() {}
    virtual void SyncRandomColorGenerators(int /*firstIndex*/, bool /*backwards*/) {}
};

class MoveDispatcher {
  public:
    // Builds the action of one move; nullptr builds nothing.
    using Factory = std::function<ActionPtr(MoveReader&)>;

    // One relayed string ("Opponent sent action"), or a recorded one during a replay.
    static void handleActions(const std::string& actionToHandle);
    // A trailing 1 and 2 of a list name swap when field 0 is the opponent's name.
    static std::string ConvertListNameToLocalPlayer(const std::vector<std::string_view>& action,
                                                    std::string_view listName);

    // A constructor in place of the type's record's, until ClearFactories: the computer's moves
    // and tests' probes. A type with neither is decoded and refused with a log line.
    static void RegisterFactory(WireType type, Factory factory);
    static bool HasFactory(WireType type);
    static void ClearFactories();

    static void SetHooks(MoveDispatcherHooks* hooks);
    static MoveDispatcherHooks& Hooks();
};

// The records of the moves the dispatcher handles itself, and of the computer's moves.
std::span<const MoveType> DispatcherMoveTypes();
