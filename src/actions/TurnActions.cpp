/*
 * Runs the turn cycle of a match: choosing who starts, the ready exchange and redraw, phase
 * displays, the end of the move phase, the end of a turn and overtime. Requests build a wire
 * string, and the matching actions change the game manager's turn, round and phase on each client.
 * Most actions use inProcess to split their work: the first tick sets up, and later ticks wait,
 * count down or finish. Turn 1 is the local player and turn 2 the opponent, so the same state is
 * mirrored between the clients. Presentation and recording go through the hooks.
 */
#include "src/actions/TurnActions.h"

#include "engine/core/Log.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/CardManager.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/MatchHub.h"
#include "src/match/TurnControl.h"
#include "src/match/TurnGraphServices.h"

using kyx::Debug;

namespace {

TurnActionHooks& Hooks() {
    return TurnActionHooks::Get();
}
GameManager* GM() {
    return GameManager::instance;
}

// A turn banner, in a replay naming the player instead.
void Banner(const std::string& key, const std::string& playerName) {
    if (HubReplaying())
        MatchHooks::Get().ShowTurnBanner("loc_txt_recordplay_turn", playerName);
    else
        MatchHooks::Get().ShowTurnBanner(key, {});
}

// Positive when player 1 leads, and 0 without a board. Callers subtract the stored lead to get the
// gain since then: 12 to 7 is a lead of 5, and with 2 stored the gain is 3.
int ScoreLead() {
    CardManager* board = CardManager::instance;
    return board ? board->Player1Score() - board->Player2Score() : 0;
}

}  // namespace

// ---- TurnRequest

std::string TurnRequest::Sender() const {
    return HubLocalName();
}

// A request in the local name follows the normal request path. One sent for the computer player is
// sent directly and leaves on its next tick. sentForOther_ remembers that choice, because Sender()
// may answer differently once the turn has passed.
void TurnRequest::CustomUpdate() {
    if (!inProcess) {
        const std::string sender = Sender();
        if (sender == HubLocalName()) return KyXRequest::CustomUpdate();
        inProcess = true;
        AssignOrigin();
        sentForOther_ = true;
        if (MatchHub* hub = MatchHub::Get()) hub->SendAction(BuildWireString());
        return;
    }
    if (sentForOther_) return RemoveActionFromList();
    KyXRequest::CustomUpdate();
}

// ---- EndTurn

std::string EndTurnRequest::Sender() const {
    // Against the computer, the end of turn 2 is sent in the computer's name, as this client plays
    // for it; otherwise the local name is used.
    GameManager* gm = GM();
    return gm && gm->turn == 2 && HubOpponentIsAI() ? HubOpponentName() : HubLocalName();
}

std::string EndTurnRequest::BuildWireString() {
    return MoveWire::EndTurn(Sender());
}

// Takes two ticks so that the end-of-turn effects run while gm->turn still names the player who is
// finishing; PassTurn changes it only on the second.
void EndTurnAction::CustomUpdate() {
    GameManager* gm = GM();
    if (!gm) return;
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (!HubReplaying())
            Hooks().UpdateAchievement("Pt Move Fact", ScoreLead() - Hooks().AchievementAuxValue());
        if (gm->turn == 1 || gm->turn == 2) gm->EndTurnEvent(gm->turn == 1);
        if (RoundEffectManager* rem = RoundEffectManager::instance) rem->EndTurn(gm->turn);
        return;
    }
    PassTurn();
    // Comes after PassTurn, so the replay receives the number of the turn that begins, not the one
    // that ended.
    if (HubReplaying()) Hooks().ReplayTurnEnded(gm->turn);
    MatchHub* hub = MatchHub::Get();
    if (hub && hub->AutomatedTestMode()) Hooks().AutomatedTurnEndCleanup();
    if (origin == ActionOrigins::gameManager) RemoveActionFromList();
}

// Needs a game manager; the caller has checked it. A round is complete when its second player
// ends: turn 2 in normal order, turn 1 in inverse order, and only there does the round advance.
// Past the limit, the indicators move to the game end instead of a banner showing.
void EndTurnAction::PassTurn() {
    GameManager& gm = *GM();
    const int limit = gm.RoundLimit();
    gm.phase = 0;
    // True in a lesson without even rounds, during the last regular round. When the starting
    // player ends that turn, the round advances at once and the second player gets no turn in it.
    const bool lessonCut = Hooks().LessonPlaying() && !Hooks().LessonEvenRounds() && gm.round == limit;
    auto advanceRound = [&gm] {
        gm.round += 1;
        gm.realRound = gm.round;
    };
    auto particlesOff = [] {
        if (CardManager::instance) CardManager::instance->DisableAllCardParticles();
    };
    auto indicators = [] { Hooks().MoveRoundIndicatorsToGameEnd(); };

    if (!gm.inverseTurnOrder) {
        if (gm.turn == 1) {
            if (lessonCut) {
                advanceRound();
                indicators();
                return;  // the same player stays on turn for the game-end round
            }
            if (gm.round < limit + 1)
                Banner("loc_tlt_match_turn_oppturn", HubOpponentName());
            else
                indicators();
            particlesOff();
            gm.turn = 2;
        } else if (gm.turn == 2) {
            advanceRound();
            gm.turn = 1;
            if (gm.round < limit + 1)
                Banner("loc_tlt_match_turn_yourturn", HubLocalName());
            else
                indicators();
        }
        return;
    }
    if (gm.turn == 1) {
        // Tested before the round advances, hence limit and not limit + 1. With a limit of 8,
        // ending round 7 shows the banner for round 8, and ending round 8 moves the indicators.
        if (gm.round < limit)
            Banner("loc_tlt_match_turn_oppturn", HubOpponentName());
        else
            indicators();
        advanceRound();
        particlesOff();
        gm.turn = 2;
    } else if (gm.turn == 2) {
        if (lessonCut) {
            advanceRound();
            indicators();
            return;
        }
        gm.turn = 1;
        if (gm.round < limit + 1)
            Banner("loc_tlt_match_turn_yourturn", HubLocalName());
        else
            indicators();
    }
}

// ---- Overtime

std::string StartOvertimeRequest::BuildWireString() {
    return MoveWire::StartOvertime(HubLocalName(), origin, originREList);
}

void StartOvertimeAction::CustomUpdate() {
    GameManager* gm = GM();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        // Overtime starts only from the game manager's own queue; from elsewhere the action leaves
        // without touching the match.
        if (origin != ActionOrigins::gameManager || !gm) return RemoveActionFromList();
        MatchHooks::Get().ShowTurnBanner("loc_tlt_match_turn_overtime", {});
        processTicks = 80;
        MatchHooks::Get().UpdateRoundDisplay(9);
        if (FactionManager::instance) FactionManager::instance->pendingFactionCards.clear();
        // Timer orders are carried out on both clients, so only the one on turn sends them;
        // otherwise each order would go out twice.
        if (LocalTimerManager::instance && gm->IsLocalTurn()) {
            LocalTimerManager::SendOrder(LocalTimerOrder::StopTimer);
            LocalTimerManager::SendOrder(LocalTimerOrder::Overtime);
        }
        Hooks().RecordPhaseAction(3, gm->turn);
        return;
    }
    // Counts the 80 down from the tick after the setup, and leaves on the tick that finds 1 or
    // less.
    const int count = processTicks;
    processTicks = count - 1;
    if (count <= 1) RemoveActionFromList();
}

// ---- Turn order

void TurnOrderPickAction::CustomUpdate() {
    GameManager* gm = GM();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        Hooks().OpenTurnOrderPicker();
        MatchHooks::Get().ShowTurnBanner("loc_tlt_match_turn_who", {});
        return;
    }
    // The choice is made on the tick that reaches exactly 0, so it happens once; the next tick
    // finds a negative count and removes the action.
    processTicks -= 1;
    if (processTicks > 0) return;
    if (processTicks == 0) {
        // Nobody chose: the order is drawn here and sent like a pick, so the other client,
        // which waits for the choice, goes on too.
        bool inverse = gm && gm->random.Range(0, 2) == 1;
        Hooks().CloseTurnOrderPicker();
        if (gm) gm->PickTurnOrder(inverse);
        return;
    }
    RemoveActionFromList();
}

std::string SelectedTurnOrderRequest::Sender() const {
    return sender_.empty() ? HubLocalName() : sender_;
}

std::string SelectedTurnOrderRequest::BuildWireString() {
    return MoveWire::SelectedTurnOrder(Sender(), firstPlayerName);
}

void SelectedTurnOrderAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        Hooks().RecorderFirstPlayer(firstPlayerName);
        // Each client compares with its own name: the two hold opposite values for one order.
        if (GM()) {
            GM()->inverseTurnOrder = firstPlayerName != HubLocalName();
            // GenericWaitForOtherPlayer reads this on its first tick, so a choice that came early
            // is not waited for.
            GM()->turnControl->firstPlayerChosen = true;
        }
        return;
    }
    RemoveActionFromList();
}

void GenericWaitForOtherPlayer::CustomUpdate() {
    MatchHub* hub = MatchHub::Get();
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        // The choice can arrive before this client has finished its own start (its draws were
        // still running): waiting for it then would wait for ever.
        if (GM() && GM()->turnControl->firstPlayerChosen) return RemoveActionFromList();
        // Raised before the computer is asked to choose, so that a choice made during the call
        // cannot have its clearing of the flag overwritten.
        if (hub) hub->SetWaitingForPlayer(true);
        if (auto& choose = TurnGraphServices::Get().aiChooseStartingPlayer; HubOpponentIsAI() && choose)
            choose();
        return;
    }
    if (!hub || !hub->IsWaitingForPlayer()) RemoveActionFromList();
}

// ---- Ready exchange and redraw

void WaitForOpponentReady::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        Hooks().SendReady();
        return;
    }
    if (!Hooks().OpponentReady()) return;
    Hooks().RecorderSetFactionDecks();
    if (FactionManager* fm = FactionManager::instance) {
        for (int i = 0; i < 3; ++i) {
            fm->DrawFaction(HubLocalName(), HubLocalName());
            fm->DrawFaction(HubOpponentName(), HubOpponentName());
        }
    }
    RemoveActionFromList();
}

// With a panel, the action stays in the list and asks to open it on each tick the redrawers are
// loaded, so OpenRedrawPanel must bear repeated calls.
void RedrawAction::CustomUpdate() {
    const bool first = !inProcess;
    if (first) {
        inProcess = true;
        AssignOrigin();
    }
    if (!Hooks().HasRedrawPanel()) {
        // Nothing to choose with: the dealt hand stands.
        if (first) Debug::Log("RedrawAction: no redraw panel in this scene; the hand is kept.");
        return RemoveActionFromList();
    }
    if (Hooks().RedrawersLoaded()) Hooks().OpenRedrawPanel();
    MatchHub* hub = MatchHub::Get();
    if (first && hub && hub->AutomatedTestMode()) Hooks().ConfirmRedraw();
}

// ---- Phase announcements

void PhaseStartUIRequest::CustomUpdate() {
    if (!inProcess) {
        AssignOrigin();
        if (origin != ActionOrigins::gameManager) {
            inProcess = true;
            Debug::LogError("PHASE START REQUEST IN INCORRECT ORIGIN: " +
                            std::string(MoveWire::OriginName(origin)));
            return RemoveActionFromList();
        }
    }
    KyXRequest::CustomUpdate();
}

std::string PhaseStartUIRequest::BuildWireString() {
    return MoveWire::PhaseStartUI(HubLocalName(), phase);
}

// Does all its work in one tick. Phase 0 announces a turn, and other numbers announce a phase
// within it.
void PhaseStartUIAction::CustomUpdate() {
    inProcess = true;
    AssignOrigin();
    GameManager* gm = GM();
    if (origin != ActionOrigins::gameManager) {
        Debug::LogError("PHASE START ACTION IN INCORRECT ORIGIN: " +
                        std::string(MoveWire::OriginName(origin)));
    } else if (phase == 0) {
        Hooks().StartTurnDisplay(self);
        // The opponent's turn starts: its last draw phase holds one draw again.
        if (!self && gm && !gm->IsLocalTurn()) gm->turnControl->draws2 = 1;
    } else {
        Hooks().StartPhaseDisplay(phase, self);
    }
    RemoveActionFromList();
}

// ---- Pacing

void DelayAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        return;
    }
    const int d = delay;
    delay = d - 1;
    if (d <= 1) RemoveActionFromList();
}

// On the game manager's queue it has nothing to hold and leaves at once. Elsewhere it blocks its
// list until finishedPick is set or Finish takes it out.
void GMAction::CustomUpdate() {
    if (finishedPick) return RemoveActionFromList();
    if (inProcess) return;
    AssignOrigin();
    if (origin == ActionOrigins::gameManager) return RemoveActionFromList();
    inProcess = true;
}

// Removes this action from the first pending faction card's list; with no card pending it only
// logs. The removal may release the last reference to this object, so no member is used after it.
void GMAction::Finish(const std::string& lastPlayedCardName) {
    FactionManager* fm = FactionManager::instance;
    if (FactionCard* first = fm ? fm->FirstPending() : nullptr) RemoveFromActionList(first->actions, this);
    Debug::Log("GMAction finished after " + lastPlayedCardName);
}

// ---- End of the move phase

std::string EndMoveDetectRequest::Sender() const {
    return HubOpponentIsAI() ? HubOpponentName() : HubLocalName();
}

void EndMoveDetectRequest::CustomUpdate() {
    // Set before the request goes out, so the phase already counts as ended here while the echo is
    // on its way.
    if (!inProcess && GM()) GM()->alreadyEndedMovePhase = true;
    TurnRequest::CustomUpdate();
}

std::string EndMoveDetectRequest::BuildWireString() {
    return MoveWire::EndMoveDetect(Sender(), origin, originREList);
}

void EndMoveDetectAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        return;
    }
    // The owner's name is turned into this client's numbering, 1 for local and 2 for the opponent,
    // so the clients pass opposite numbers for one event. The achievement counts only the local
    // player's gain.
    if (turnOwnerName == HubLocalName()) {
        if (RoundEffectManager* rem = RoundEffectManager::instance) rem->EndMovePhase(1);
        Hooks().UpdateAchievement("Pt Move", ScoreLead() - Hooks().AchievementAuxValue());
    } else if (turnOwnerName == HubOpponentName()) {
        if (RoundEffectManager* rem = RoundEffectManager::instance) rem->EndMovePhase(2);
    } else {
        return;  // a name of neither player keeps it waiting
    }
    RemoveActionFromList();
}
