#pragma once
// What the actions and the move dispatcher tell the match recorder, beyond the match's own
// calls (MatchRecording). The action hooks forward their recorder calls here by default; the
// match context installs the recorder.

#include <string>
#include <vector>

#include "src/match/MatchRecording.h"
#include "src/match/MatchTypes.h"

// One recorded board change, as the recorder keeps it.
struct BoardRecord {
    enum class Kind {
        CommKill,
        CommRevive,
        CommSwap,
        CommDupe,
        CommShuffle,
        CommFreeze,
        CommProtect,
        CommValueAdd,
        CommValueChange,
        CommColor,
        LECValue  // the +5/-5 row effect: fatherID and fatherOwner name the lasting effect
    };
    Kind kind = Kind::CommKill;
    int turn = 0;
    std::string cardID;
    std::string fatherID = "null";
    std::string fatherOwner = "null";
    int position = -1;
    int swapPosition = -1;
    bool swapWithAfterlife = false;
    bool showPointAction = false;
    int score = 0;
    CardColors color = CardColors::none;
    int killMode = 0;
    int lecPosition = -1;          // a kill's or recolour's lasting-effect row; -1 when none made it
    std::vector<std::string> ids;  // a shuffle's cards, in the order dealt
};

class ActionRecording : public MatchRecording {
  public:
    virtual void Record(const BoardRecord&) {}
    // stat: a MatchStats number; counted for the player of that name.
    virtual void IncrementMatchStatFor(int /*stat*/, const std::string& /*playerName*/) {}
    virtual void RecordTurnEnd(int /*turn*/) {}
    virtual void RecordMessage(int /*turn*/, const std::string& /*text*/, const std::string& /*sender*/) {}
    virtual void RecordTimerAction(int /*order*/, const std::string& /*data*/) {}
    virtual void RecordFactOnTop(int /*turn*/, const std::string& /*cardName*/) {}
    virtual void SetFirstPlayer(const std::string& /*name*/) {}
    // Both faction decks as they stand after the opening redraw.
    virtual void SetFactionDecks() {}
    virtual GameResults RecordedEndReason() const { return GameResults::Draw; }
    // A replay: the match's end-turn action passed the turn to newTurn.
    virtual void ReplayTurnEnded(int /*newTurn*/) {}

    static ActionRecording& Get() {
        static ActionRecording none;
        return current_ ? *current_ : none;
    }
    static void Set(ActionRecording* recording) { current_ = recording; }

  private:
    static inline ActionRecording* current_ = nullptr;
};
