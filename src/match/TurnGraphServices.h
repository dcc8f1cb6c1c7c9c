#pragma once
// What the turn graph's vocabulary needs from outside the match engine: the requests and actions
// of the action families (which build on the match engine and so cannot be named here), the
// computer player's choices, lesson steps, interruption-card lookups and a few presentation and
// recorder calls. Each family fills its own entries when it registers; an entry left empty
// makes the node action that needs it log and queue nothing.

#include <functional>
#include <string>
#include <vector>

#include "src/match/KyXAction.h"
#include "src/match/MatchTypes.h"
#include "src/match/RoundEffectMode.h"
#include "src/match/TurnControl.h"

class CommunityCard;

struct TurnGraphServices {
    // Turn, phase and end-of-match family
    std::function<ActionPtr()> endTurnRequest;
    std::function<ActionPtr()> startOvertimeRequest;
    std::function<ActionPtr(int phase)> phaseStartUIRequest;
    std::function<ActionPtr(int phase, bool self)> phaseStartUIAction;
    std::function<ActionPtr()> endMatchRequest;
    std::function<ActionPtr(const std::string& chooser)> selectEOGOrderRequest;

    // Community card moves and draws
    std::function<ActionPtr()> drawRequest;  // one card from the top of the deck into row 3
    std::function<ActionPtr(std::vector<CommunityCard*> possible)> startingCardDrag;
    std::function<ActionPtr(std::vector<CommunityCard*> possible, int movements)> movementDrag;

    // Faction cards, lasting effects, statuses, round effects, interruptions
    std::function<ActionPtr()> factionPlay;
    std::function<ActionPtr(const std::string& deckOwner, const std::string& handOwner)> factionDrawRequest;
    std::function<ActionPtr()> checkMoveLECRequest;
    std::function<ActionPtr(CommunityCard* drawn)> checkDrawLECRequest;
    std::function<ActionPtr()> activeDrawsRequest;
    std::function<ActionPtr(RoundEffectMode mode)> changeRoundEffectModeRequest;
    std::function<ActionPtr(const std::string& interrupter, InterruptionMoment moment)> interruptionRequest;
    // Whether player holds an interruption card for the moment; turn 1 asks for its own turn,
    // 2 for its opponent's. Empty: nobody holds one.
    std::function<bool(const std::string& player, InterruptionMoment moment, int turn)> hasInterruptionCard;

    // The computer player
    std::function<void()> aiChooseStartingPlayer;
    std::function<ActionPtr()> aiFactionPlay;
    std::function<void()> aiChooseStartingCard;
    std::function<void(CardColors color, int movements)> aiMakeMovements;

    // Lessons
    std::function<int()> lessonNumber;  // -1 outside lessons
    std::function<ActionPtr(int lesson, int textIndex)> lessonTextStep;
    std::function<bool(int textIndex)> lessonTextNotShown;
    // element empty: shown for 5 seconds
    std::function<ActionPtr(CommunityCard* card, const std::string& element)> showcase;
    std::function<ActionPtr(const std::string& element)> highlightElement;
    std::function<ActionPtr()> lessonSkipWait;
    std::function<void()> disableLessonText;

    // Presentation and recorder
    std::function<void(int color, int movements)> nextMovementPrompt;
    std::function<void(int phase, bool localSide)> lightPhase;
    // Recorder phase actions: TurnStart 0, UIFactPlay 33, UIUpdateRound 34.
    std::function<void(int code, int turn)> recordPhaseAction;

    static TurnGraphServices& Get() {
        static TurnGraphServices services;
        return services;
    }
};
