/*
 * Drives one match tick by tick, from setup to result. A fixed tick serves at most one source of
 * work: round effects first, then a pending faction card, then the head of the match queue, and
 * only with that queue empty the sequence chosen by round and phase. A sequence step that queues
 * actions is therefore not followed by the next one until those actions have gone. Round 0 is the
 * setup, rounds 1 to RoundLimit() are turns, RoundLimit() + 1 is the end round, and FinishGame
 * jumps past it so that no further sequence step runs.
 */
#include "src/match/GameManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/InGameEvents.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/MatchLesson.h"
#include "src/match/MatchSteps.h"
#include "src/match/RoundEffectManager.h"

using kyx::Debug;

namespace {

// Drops an empty pointer, because Update and FixedUpdate call the head of the queue without a null
// check.
void Queue(ActionList& list, ActionPtr action) {
    if (action) list.push_back(std::move(action));
}

// The first pending faction card is the placeholder and nobody has played into it.
bool InactivePlaceholder(const FactionCard* card) {
    // While this holds, the match queue keeps running although a card is pending; Update puts the
    // placeholder there when turn 2 begins.
    return card->IsEmptyFactionCard() && !card->PlaceholderActive();
}

// The card's current step has given control back to the match queue, so the card stays pending
// while match actions run. An empty action list counts as no hand-back.
bool HeadIsHandBackInProcess(const FactionCard* card) {
    return !card->actions.empty() && card->actions.front()->IsGMAction() && card->actions.front()->inProcess;
}

// One step of a turn's graph: phase 0 starts it, phase 1 runs it on. The local side's graph
// (turn 1) runs on while no player is awaited; the opponent's (turn 2) only when the computer
// plays it.
void StepGraph(int& phase, TurnGraph* graph, int turn) {
    MatchHub* hub = MatchHub::Get();
    if (phase == 0) {
        // The phase moves on even when there is no graph or the opponent is a human, so on those
        // turns phase 1 is reached without any Restart.
        phase = 1;
        if (graph && (turn == 1 || GameManager::IsAITurn())) graph->Restart();
    } else if (phase == 1) {
        const bool runsOn = turn == 1 ? !(hub && hub->IsWaitingForPlayer()) : GameManager::IsAITurn();
        if (graph && runsOn) graph->DoActionsAdvancePhase();
    }
}

}  // namespace

GameManager::GameManager() = default;

GameManager::~GameManager() {
    // Another manager may have taken over the static pointer in its Awake; only the current holder
    // may clear it.
    if (instance == this) instance = nullptr;
}

// A lesson's graph for this side and round wins; when the lesson has none for them, the regular
// graph is used, so a lesson can script single turns only.
TurnGraph* GameManager::CurrentTurnGraph() const {
    const MatchLesson& lesson = MatchLesson::Get();
    if (TurnGraph* own = lesson.Playing() ? lesson.TurnGraphFor(turn == 1, round) : nullptr) return own;
    return turnGraph;
}

TurnGraph* GameManager::GameEndTurnGraph() const {
    const MatchLesson& lesson = MatchLesson::Get();
    if (TurnGraph* own = lesson.Playing() ? lesson.GameEndGraph() : nullptr) return own;
    return gameEndTurnGraph;
}

// Round tests have to go through this method and not the roundLimit field, because a lesson may
// answer a different limit and the end round and the finished state are counted from it.
int GameManager::RoundLimit() const {
    const MatchLesson& lesson = MatchLesson::Get();
    return lesson.Playing() ? lesson.RoundLimit(roundLimit) : roundLimit;
}

int GameManager::InitialCommunityCardsToDraw() const {
    const MatchLesson& lesson = MatchLesson::Get();
    return lesson.Playing() ? lesson.InitialDraws(initialCommunityCardsToDraw) : initialCommunityCardsToDraw;
}

// Without a hub or a manager the answer is false, so static callers such as StepGraph need no
// checks of their own.
bool GameManager::IsAITurn() {
    MatchHub* hub = MatchHub::Get();
    return hub && hub->OpponentIsAI() && instance && instance->turn == 2;
}

void GameManager::Awake() {
    instance = this;
    if (MatchHub* hub = MatchHub::Get())
        for (auto& entry : hub->CommunityCards()) entry.currentNumberOfCopies = entry.numberOfCopies;
    pendingActions.clear();
    possiblePicks.clear();
    // The setup countdown starts here; StartOfMatchStep compares against fixed values below 300,
    // so another start value would shift or skip its steps.
    timeCounter = 300;
}

void GameManager::Start() {
    Debug::Log("Match random seed: " + std::to_string(random.seed()));
    // A replay leaves here, so it has no mission subscription, no match start event and no
    // gameEndTurnControl; AddDrawsToTurnControl tests that pointer for this reason.
    if (HubReplaying()) return;
    // Unsubscribing first keeps a subscription left over from being doubled.
    MatchHooks::Get().MissionsUnsubscribe();
    MatchHooks::Get().MissionsSubscribe();
    if (InGameEvents::instance) {
        MatchHub* hub = MatchHub::Get();
        InGameEvents::instance->StartMatch(hub ? hub->CurrentMatchType() : TypeOfMatch::casual);
    }
    gameEndTurnControl = std::make_unique<EOGTurnControl>();
}

void GameManager::Update() {
    // Acts only on the first frame after turn changed, since prevTurn is brought level at the end
    // of Update. The opponent's turn gets a placeholder card in the pending list, and the local
    // turn takes it out again.
    if (turn != prevTurn) {
        FactionManager* fm = FactionManager::instance;
        if (fm && turn == 2 && emptyCardPF) {
            if (FactionCard* placeholder = emptyCardPF()) fm->pendingFactionCards.push_back(placeholder);
        } else if (fm && turn == 1 && !fm->pendingFactionCards.empty() &&
                   fm->pendingFactionCards.front()->IsEmptyFactionCard()) {
            FactionCard* placeholder = fm->pendingFactionCards.front();
            // Taken out of the list before it is destroyed, so the list does not keep a pointer to
            // a dead card.
            fm->pendingFactionCards.erase(fm->pendingFactionCards.begin());
            kyx::GameObject::Destroy(&placeholder->gameObject());
        }
    }
    // This per-frame call reaches the head of the match queue even on ticks where FixedUpdate
    // serves a faction card or round effects instead.
    if (!pendingActions.empty()) {
        ActionPtr head = pendingActions.front();
        head->CustomRealUpdate();
    }
    prevTurn = turn;
}

// The match queue is held back by a real pending card, by waitingForAI and by a finished match.
// Two pending cards let it through: the unused placeholder, and a card in process whose first
// action is a running hand-back.
bool GameManager::MatchQueueMayRun() const {
    FactionManager* fm = FactionManager::instance;
    FactionCard* first = fm ? fm->FirstPending() : nullptr;
    bool mayRun =
        !first || InactivePlaceholder(first) || (first->inProcess && HeadIsHandBackInProcess(first));
    return mayRun && !waitingForAI && round <= RoundLimit() + 1;
}

void GameManager::FixedUpdate() {
    // Reset first, so a tick that returns early without serving anything reports None and not the
    // queue of the tick before.
    lastServed = ServedQueue::None;
    Music();
    // The timer orders first, then the clocks count: an order carried out now counts on this tick.
    if (round <= RoundLimit() + 1 && LocalTimerManager::instance) {
        LocalTimerManager::instance->CustomUpdate();
        LocalTimerManager::instance->CountTick();
    }
    if (round >= 1) MatchHooks::Get().RecorderTick();

    // Round effects come before the active test and before both queues, so they run even while
    // active is false and hold everything below until their mode is None.
    if (RoundEffectManager::instance && RoundEffectManager::instance->mode != RoundEffectMode::None) {
        lastServed = ServedQueue::RoundEffects;
        RoundEffectManager::instance->CustomUpdate();
        return;
    }
    if (!active) return;

    // This branch is also taken while waitingForAI is set with no card pending, so FactionManager
    // gets its tick then too. Once the round is past RoundLimit() + 1 nothing is served here.
    if (!MatchQueueMayRun()) {
        if (round <= RoundLimit() + 1 && FactionManager::instance) {
            lastServed = ServedQueue::FactionCard;
            FactionManager::instance->CustomUpdate();
        }
        return;
    }
    if (!pendingActions.empty()) {
        lastServed = ServedQueue::MatchQueue;
        ActionPtr head = pendingActions.front();  // keeps a head alive that removes itself
        head->CustomUpdate();
        return;
    }
    // Reached only with an empty match queue. This is what makes setup phases wait: phase 3 queues
    // the initial draws, and phase 4 does not run until the last of them has left the queue.
    lastServed = ServedQueue::Sequence;
    if (round == 0)
        StartOfMatchStep();
    else if (round <= RoundLimit())
        TurnStep();
    else if (round == RoundLimit() + 1)
        GameEndStep();
}

void GameManager::Music() {
    MatchHooks& hooks = MatchHooks::Get();
    // The high music belongs to the last round. With a limit of 8, rounds 5 to 7 ask for the
    // medium music, round 8 for the high one, and the end sting comes from round 9 on.
    if (roundToStartMusic != RoundLimit()) roundToStartMusic = RoundLimit();
    if (RoundLimit() == 8 && round > 4 && round < roundToStartMusic)
        hooks.StartMediumMusic();
    else if (round == roundToStartMusic)
        hooks.StartHighAmbientMusic();
    // FixedUpdate calls this method on each tick, so the flag keeps the sting to one play. An
    // early FinishGame also ends up here, because it moves round beyond the limit.
    if (round > roundToStartMusic && !alreadyPlayedEndgameSound) {
        alreadyPlayedEndgameSound = true;
        int local = 0, opponent = 0;
        if (CardManager* board = CardManager::instance) {
            local = board->Player1Score();
            opponent = board->Player2Score();
        }
        hooks.PlayEndSting(local > opponent ? GameResults::Victory
                                            : (local == opponent ? GameResults::Draw : GameResults::Defeat));
    }
}

// A replay names the player in its banner; a live match uses a text of its own and passes no name.
void GameManager::Banner(const std::string& key, const std::string& replayKey, const std::string& name) {
    if (HubReplaying())
        MatchHooks::Get().ShowTurnBanner(replayKey, name);
    else
        MatchHooks::Get().ShowTurnBanner(key, {});
}

void GameManager::StartOfMatchStep() {
    MatchHub* hub = MatchHub::Get();
    CardManager* board = CardManager::instance;
    switch (phase) {
        case 0: {
            // The tests use the value before the decrement, so the first tick sees 300 and the
            // deck is filled on the third, at 298. The countdown stands still while queued actions
            // run: those queued at 101 finish before 100 is seen.
            const int c = timeCounter;
            timeCounter = c - 1;
            if (c == 298) {
                if (!board || !board->FillCommunityDeck()) {
                    // A deck that does not match the catalogue cannot be played; end the match
                    // rather than wait on a board that will never fill.
                    Debug::LogError("GameManager: the community deck was refused; the match ends.");
                    setupRefused = true;
                    // FinishGame sets round to RoundLimit() + 2, so this step is not entered
                    // again; setupRefused has to be set before it, as it reports the result and
                    // refreshes the reason label.
                    FinishGame(GameResults::Draw);
                    return;
                }
                board->FillRows();
            } else if (c == 296) {
                if (HubReplaying())
                    MatchHooks::Get().RecorderSetFactionDecksFromRecord();
                else if (FactionManager::instance)
                    FactionManager::instance->FillFactionDecks();
            } else if (c == 101) {
                if (FactionManager::instance) FactionManager::instance->RefreshFirstDeckArt(6);
                if (HubReplaying()) {
                    // A replay has no redraw step, so three cards go straight to each hand, in
                    // turns and starting with the local side.
                    for (int i = 0; i < 3 && FactionManager::instance && hub; ++i) {
                        FactionManager::instance->DrawFaction(hub->LocalPlayerName(), hub->LocalPlayerName());
                        FactionManager::instance->DrawFaction(hub->OpponentName(), hub->OpponentName());
                    }
                } else if (steps) {
                    MatchLesson& lesson = MatchLesson::Get();
                    const bool inLesson = lesson.Playing();
                    if (!inLesson || lesson.RedrawFactionCards())
                        Queue(pendingActions, steps->MakeRedrawAction());
                    else
                        lesson.StartLevel();
                    if (!inLesson || lesson.UseFactionCards())
                        Queue(pendingActions, steps->MakeWaitForOpponentReady());
                    if (inLesson) lesson.QueueAfterReady(pendingActions);
                }
            } else if (c <= 91) {
                // Set back to 300 because the thresholds of the leader draw count down from there.
                timeCounter = 300;
                phase = 1;
            }
            break;
        }
        case 1:
            LeaderDrawStep();
            break;
        case 2:
            phase = 3;
            break;
        case 3:
            // Queued ahead of the draws, so the lesson's actions run before the first card is
            // drawn.
            if (!HubReplaying() && MatchLesson::Get().Playing())
                MatchLesson::Get().QueueBeforeInitialDraws(pendingActions);
            if (steps)
                for (int i = 0; i < InitialCommunityCardsToDraw(); ++i)
                    Queue(pendingActions, steps->MakeInitialDraw());
            phase = 4;
            break;
        case 4:
            if (HubReplaying()) {
                if (steps)
                    Queue(pendingActions,
                          steps->MakeSelectedTurnOrderRequest(MatchHooks::Get().RecorderFirstPlayerName()));
            } else if (leader != 1) {
                if (steps) Queue(pendingActions, steps->MakeGenericWaitForOtherPlayer());
            } else if (steps) {
                // The automated test mode answers this pick like a player, so the choice is sent.
                Queue(pendingActions, steps->MakeTurnOrderPickAction());
            }
            // Phase 5 reads inverseTurnOrder, so it must not run before the queued pick, wait or
            // request is gone; the empty-queue rule in FixedUpdate sees to that.
            phase = 5;
            break;
        case 5:
            round = 1;
            phase = 0;
            if (inverseTurnOrder) {
                Banner("loc_tlt_match_turn_oppturn", "loc_txt_recordplay_turn",
                       hub ? hub->OpponentName() : "");
                turn = 2;
            } else {
                turn = 1;
                Banner("loc_tlt_match_turn_yourturn", "loc_txt_recordplay_turn",
                       hub ? hub->LocalPlayerName() : "");
            }
            if (HubReplaying()) MatchHooks::Get().RecorderNewRound(turn);
            break;
        default:
            break;
    }
}

// Shares one countdown from 300 between both sides: the local side has it down to 150, the
// opponent from 149 to 0, where DecideLeader compares the cards. A lesson skips all this and moves
// the phase on in a single tick.
void GameManager::LeaderDrawStep() {
    MatchHub* hub = MatchHub::Get();
    CardManager* board = CardManager::instance;
    if (!board) return;
    if (const MatchLesson& lesson = MatchLesson::Get(); lesson.Playing()) {
        // A lesson fixes who picks the order: no leader draw.
        leader = lesson.WhoStarts() == MatchLesson::Starter::PlayerDecides ? 1 : 2;
        phase += 1;
        if (subPhase == 0 && hub && !hub->IsHost() && board->deckCards.size() >= 2)
            std::swap(board->deckCards[0], board->deckCards[1]);
        return;
    }
    timeCounter -= 1;
    switch (subPhase) {
        case 0:
            // Each client draws for its own side first. The client that is not the host swaps the
            // top two cards, so that with equal decks its first card is the host's second and both
            // clients compare the same pair.
            if (hub && !hub->IsHost() && board->deckCards.size() >= 2)
                std::swap(board->deckCards[0], board->deckCards[1]);
            subPhase = 1;
            break;
        case 1:
            if (LeaderDrawTick(*board, true, 200, 150)) subPhase = 2;
            break;
        case 2:
            if (LeaderDrawTick(*board, false, 50, 0)) DecideLeader();
            break;
        default:
            break;
    }
    // After a tie DecideLeader has put the counter back to 300, so the phase stays and the draw
    // starts over from subPhase 0.
    if (timeCounter <= 0) phase += 1;
}

// Answers true on the tick where the counter has come down to overAt, which ends this side's
// window. The card changes to normal size at normalAt: 200 and then 150 for the local side, 50 and
// then 0 for the opponent.
bool GameManager::LeaderDrawTick(CardManager& board, bool local, int normalAt, int overAt) {
    if (!alreadyDrawn) DrawLeaderCard(board, local);
    CommunityCard* card = local ? board.commForLeader1 : board.commForLeader2;
    if (timeCounter == normalAt && card) card->displaySize = DisplaySize::normal;
    if (timeCounter > overAt) return false;
    alreadyDrawn = false;
    return true;
}

void GameManager::DrawLeaderCard(CardManager& board, bool local) {
    CommunityCard* card = board.DrawForLeader();
    (local ? board.commForLeader1 : board.commForLeader2) = card;
    if (!card) return;
    MatchHooks::Get().PlayCardDrawnSound();
    card->position = local ? board.P1Draw : board.P2Draw;
}

// The leader is stored from the local view, so the two clients hold opposite numbers: 1 where the
// local player picks, 2 on the other side. A tie leaves leader alone and rewinds the countdown.
// Both cards are killed in every case, ties included.
void GameManager::DecideLeader() {
    MatchHub* hub = MatchHub::Get();
    CardManager* board = CardManager::instance;
    CommunityCard* mine = board->commForLeader1;
    CommunityCard* theirs = board->commForLeader2;
    const bool host = hub && hub->IsHost();
    if (!mine || !theirs) {
        // The deck ran out during repeated ties; the host picks the order, the same on both clients.
        Debug::LogError("GameManager: the leader draw found no card; the host chooses the turn order.");
        leader = host ? 1 : 2;
        MatchHooks::Get().RecorderNotePicker(leader);
    } else if (mine->properties.value > theirs->properties.value) {
        Banner("loc_tlt_match_turn_youpick", "loc_txt_recordplay_pickorder",
               hub ? hub->LocalPlayerName() : "");
        MatchHooks::Get().RecorderNotePicker(1);
        leader = 1;
    } else if (theirs->properties.value > mine->properties.value) {
        Banner("loc_tlt_match_turn_opppick", "loc_txt_recordplay_pickorder", hub ? hub->OpponentName() : "");
        MatchHooks::Get().RecorderNotePicker(2);
        leader = 2;
    } else {
        subPhase = 0;
        timeCounter = 300;
    }
    // The host's card dies first on both clients, so both afterlives keep the same order.
    CommunityCard* first = host ? mine : theirs;
    CommunityCard* second = host ? theirs : mine;
    if (first) board->KillCard(first);
    if (second) board->KillCard(second);
}

void GameManager::TurnStep() {
    const bool replay = HubReplaying();
    if (turn == 1) {
        if (replay) return;
        StepGraph(phase, CurrentTurnGraph(), 1);
    } else if (turn == 2) {
        // The display has to be refreshed before StepGraph, which moves phase to 1. It also stands
        // before the replay return, because a replay needs the round shown although no graph runs
        // for it.
        if (phase == 0) MatchHooks::Get().UpdateRoundDisplay(round);
        if (replay) return;
        if (phase == 0) MatchHooks::Get().RecorderTurnStart(2);
        StepGraph(phase, CurrentTurnGraph(), 2);
    }
}

// Works like TurnStep, but both sides use the end graph, and a replay does nothing here.
void GameManager::GameEndStep() {
    if (HubReplaying()) return;
    if (turn == 2 && phase == 0) MatchHooks::Get().UpdateRoundDisplay(round);
    if (turn == 1 || turn == 2) StepGraph(phase, GameEndTurnGraph(), turn);
}

void GameManager::PickTurnOrder(bool inverse) {
    // A pick counts only during setup and while the pick action itself is at the head and in
    // process; a call at any other time changes nothing.
    if (round != 0 || pendingActions.empty()) return;
    // This refers to the action itself and not to its slot in the list, so it stays valid when
    // Queue below adds to the same list.
    KyXAction& head = *pendingActions.front();
    if (!head.IsTurnOrderPickAction() || !head.inProcess) return;
    MatchHub* hub = MatchHub::Get();
    // The request goes in behind the pick action, so the queue is not empty when the pick leaves
    // and phase 5 waits for the request too.
    if (steps && hub)
        Queue(pendingActions,
              steps->MakeSelectedTurnOrderRequest(inverse ? hub->OpponentName() : hub->LocalPlayerName()));
    inverseTurnOrder = inverse;
    head.processTicks = -1;
}

// Looks for the current action in the order FixedUpdate serves: round effects, then the match
// queue if no card blocks it, then the first pending card. The answer is null when the chosen
// source is empty. The pointer belongs to that source's list, so it must not be kept beyond the
// action's removal. A non-empty sender also logs how the answer was found.
KyXAction* GameManager::GetCurrentAction(std::string_view sender) {
    std::string report;
    const bool wantReport = !sender.empty();
    KyXAction* answer = nullptr;
    RoundEffectManager* rem = RoundEffectManager::instance;
    FactionManager* fm = FactionManager::instance;
    FactionCard* first = fm ? fm->FirstPending() : nullptr;
    if (wantReport) report = "GetCurrentAction Started:";

    // Outside rounds 1 to RoundLimit() + 1 a set mode is passed over, and the search goes on with
    // the queues.
    if (rem && rem->mode != RoundEffectMode::None && round >= 1 && round <= RoundLimit() + 1) {
        if (wantReport) report += "\nCurrentAction comes from roundEffects";
        auto* cards = rem->PendingList(rem->mode, round);
        if (cards && !cards->empty()) {
            ActionList* list = cards->front()->ActionListFor(rem->mode, round);
            if (list && !list->empty()) answer = list->front().get();
            if (wantReport)
                report += "\npending cards: " + std::to_string(cards->size()) +
                          ", actions: " + std::to_string(list ? list->size() : 0);
        }
    } else if (!first || InactivePlaceholder(first) || HeadIsHandBackInProcess(first)) {
        if (wantReport)
            report += "\nCurrentAction comes from gameManager\npendingActions: " +
                      std::to_string(pendingActions.size());
        if (!pendingActions.empty()) answer = pendingActions.front().get();
    } else {
        if (wantReport)
            report += "\nCurrentAction comes from faction\nactions: " + std::to_string(first->actions.size());
        if (!first->actions.empty()) answer = first->actions.front().get();
    }
    if (wantReport) {
        report +=
            answer ? "\nCurrentAction is " + answer->TypeName() : std::string("\nSo currentAction is null.");
        report += "\nThis report was solicited by " + std::string(sender);
        Debug::Log(report);
    }
    return answer;
}

// In a normal round the draws go to the counter of the draw phase now running: adding 2 in
// drawPhase 1 raises draws1 by 2. The end round has a single counter, and in round 0 or after the
// match the call does nothing.
void GameManager::AddDrawsToTurnControl(int drawsToAdd) {
    if (round >= 1 && round <= RoundLimit()) {
        if (!turnControl) return;
        switch (turnControl->drawPhase) {
            case 0:
                turnControl->draws0 += drawsToAdd;
                break;
            case 1:
                turnControl->draws1 += drawsToAdd;
                break;
            case 2:
                turnControl->draws2 += drawsToAdd;
                break;
            default:
                // Leaves the method, so the recorder is not told of draws that no counter took.
                return;
        }
        MatchHooks::Get().RecorderUIUpdateDraw(turn, turnControl->drawPhase, drawsToAdd);
    } else if (round == RoundLimit() + 1) {
        if (gameEndTurnControl) gameEndTurnControl->draws += drawsToAdd;
    }
}

// Keeps a plain pointer that FinishGame calls later, so a label must be unset with null before it
// is destroyed. The immediate refresh serves a label that is set after the match has already
// ended.
void GameManager::SetEndGameReasonText(EndReasonLabel* label) {
    endGameReasonText_ = label;
    if (label) label->UpdateText();
}

void GameManager::FinishGame(GameResults result) {
    // This may run from inside the head action's own update; the copy held by FixedUpdate or
    // Update keeps that action alive while the list is emptied.
    pendingActions.clear();
    if (FactionManager::instance) FactionManager::instance->pendingFactionCards.clear();
    if (CardManager::instance) CardManager::instance->DisableAllCardParticles();
    MatchHooks& hooks = MatchHooks::Get();
    hooks.ClearAreaAndRowParticles();
    gameResult = result;
    // With a limit of 8 this gives 10, one past the end round, which stops both queues, the
    // sequence and the match clocks. It is set together with gameResult before the end event and
    // the label refresh, so both come after the final state is in place.
    round = RoundLimit() + 2;
    MatchHub* hub = MatchHub::Get();
    if (InGameEvents::instance)
        InGameEvents::instance->EndMatch(hub ? hub->CurrentMatchType() : TypeOfMatch::casual, gameResult);
    hooks.MissionsUnsubscribe();
    if (endGameReasonText_) endGameReasonText_->UpdateText();
    if (hooks.RecorderIsRecording()) {
        std::string winner;
        switch (result) {
            case GameResults::Victory:
            case GameResults::TimeVictory:
            case GameResults::SurrenderVictory:
                winner = hub ? hub->LocalPlayerName() : "";
                break;
            case GameResults::Draw:
                winner = "None";
                break;
            // Every result not listed above is recorded as a win for the opponent, so a new kind
            // of local victory needs its own case.
            default:
                winner = hub ? hub->OpponentName() : "";
                break;
        }
        hooks.RecorderEndMatch(result, winner);
    }
}
