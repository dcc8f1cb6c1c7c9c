/*
 * Ends a match and settles who goes first in the game-end round. Both end actions share one delay
 * helper and then act a single time: one takes the recorded result or compares row sums, the other
 * uses the result it was built with. The order choice travels as a chain, where a request leads to
 * the picker, the picker queues a second request with the chosen name, and the final action turns
 * that name into a turn flag. All of them work through the match's pendingActions queue and the
 * turn hooks.
 */
#include "src/actions/EndMatchActions.h"

#include <cctype>

#include "engine/core/Log.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/TurnActionHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnControl.h"

using kyx::Debug;

namespace {

TurnActionHooks& Hooks() {
    return TurnActionHooks::Get();
}

std::string OriginText(ActionOrigins origin) {
    return std::string(MoveWire::OriginName(origin));
}

// Both ends of a match start alike: the first tick takes the action's origin and, for the match's
// own list, starts a wait of 50 ticks; from any other list, or with a refusal to log, the action
// leaves its list. Then they act once: true on that tick.
bool EndTickDue(KyXAction& action, const std::string& refusal = {}) {
    // The first call sets 50, the next 50 calls lower it to 0, and the call after that finds 0 and
    // returns true, which makes 52 calls in all.
    if (!action.inProcess) {
        action.inProcess = true;
        action.AssignOrigin();
        if (!refusal.empty()) {
            Debug::LogError(refusal);
            action.RemoveActionFromList();
        } else if (action.origin != ActionOrigins::gameManager) {
            Debug::LogError("End Match Action in incorrect origin: " + OriginText(action.origin));
            action.RemoveActionFromList();
        } else {
            action.processTicks = 50;
        }
        return false;
    }
    if (action.processTicks > 0) {
        action.processTicks -= 1;
        return false;
    }
    if (action.processTicks < 0) return false;
    // Below zero means it has acted, so an action that stays in its list does not act again.
    action.processTicks = -1;
    return true;
}

bool IsTimeResult(GameResults result) {
    // The test goes by the text of GameResultName, so only TimeVictory and TimeDefeat pass;
    // renaming those texts would change which results are accepted.
    std::string name(GameResultName(result));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name.find("time") != std::string::npos;
}

int RowSum(int first, int last) {
    CardManager* board = CardManager::instance;
    int sum = 0;
    if (!board) return 0;
    // Both bounds are included. The callers use 0 to 2 and 4 to 6, so the middle row 3 counts for
    // neither side.
    for (int r = first; r <= last; ++r)
        for (CommunityCard* card : board->cardsOnBoard[static_cast<size_t>(r)]) sum += card->properties.value;
    return sum;
}

}  // namespace

std::string_view GameResultName(GameResults result) {
    // There is no default case, so a compiler can warn when a new result lacks a name; the text
    // after the switch covers values outside the enum.
    switch (result) {
        case GameResults::Victory:
            return "Victory";
        case GameResults::Defeat:
            return "Defeat";
        case GameResults::Draw:
            return "Draw";
        case GameResults::TimeVictory:
            return "TimeVictory";
        case GameResults::TimeDefeat:
            return "TimeDefeat";
        case GameResults::SurrenderVictory:
            return "SurrenderVictory";
        case GameResults::SurrenderDefeat:
            return "SurrenderDefeat";
    }
    return "Unknown";
}

// ---- EndMatch

std::string EndMatchRequest::BuildWireString() {
    return MoveWire::EndMatch(HubLocalName(), origin, originREList);
}

void EndMatchAction::CustomUpdate() {
    if (EndTickDue(*this)) Decide();
}

void EndMatchAction::Decide() {
    GameManager* gm = GameManager::instance;
    MatchHub* hub = MatchHub::Get();
    if (!gm) return;
    TurnActionHooks& hooks = Hooks();
    // A replay takes its result from the record and returns before any rows are compared, so no
    // analytics or achievements are sent again.
    if (hub && hub->ReplayingRecord()) {
        GameResults recorded = hooks.RecordedEndReason();
        gm->FinishGame(recorded);
        gm->TriggerOnEndGameEvent(recorded);
        hooks.ReplayEnded();
        decided = true;
        hooks.StartEndGamePresentation(recorded);
        return;
    }
    const int local = RowSum(0, 2);
    const int opponent = RowSum(4, 6);
    const bool lesson = hooks.LessonPlaying();
    // Only the round directly after the limit decides: with a limit of 3, that is round 4. In any
    // other round decided stays false and the method ends with the warning below.
    if (gm->realRound == gm->RoundLimit() + 1) {
        if (!lesson) {
            hooks.AnalyticsEvent(hub && hub->OpponentIsAI() ? "CompletedAIMatch" : "CompletedPVPMatch",
                                 {{"secondsSinceStart", hooks.SecondsSinceStart()},
                                  {"userScore", double(local)},
                                  {"opponentScore", double(opponent)}});
        }
        auto lessonEvent = [&](const char* name) {
            hooks.AnalyticsEvent(name, {{"tutorialId", hooks.LessonTitle()},
                                        {"tutorialNumber", double(hooks.LessonNumber())},
                                        {"secondsSinceStart", hooks.SecondsSinceStart()}});
        };
        GameResults result;
        if (local > opponent) {
            result = GameResults::Victory;
            gm->FinishGame(result);
            if (lesson) {
                hooks.LessonCompleted();
                hooks.SaveLessonProgress();
            } else {
                hooks.RequestRating();
            }
            if (local - opponent >= 50) hooks.UpdateAchievement("Win By", local);
            // The comparisons are strict and add up: 41 to 10 earns all three, 40 to 10 only the
            // first two. Against 0 points, a single point is enough for all three.
            if (local > 2 * opponent) hooks.UpdateAchievement("Win by two times the score", 1);
            if (local > 3 * opponent) hooks.UpdateAchievement("Win by three times the score", 1);
            if (local > 4 * opponent) hooks.UpdateAchievement("Win by four times the score", 1);
            if (local - opponent == 1) hooks.UpdateAchievement("Win by 1 point", 1);
        } else if (local < opponent) {
            result = GameResults::Defeat;
            gm->FinishGame(result);
            if (lesson) {
                lessonEvent("Tutorial Defeat");
                hooks.SaveLessonProgress();
            }
            if (opponent == local + 1) hooks.UpdateAchievement("Lose by 1 point", 1);
        } else {
            result = GameResults::Draw;
            gm->FinishGame(result);
            if (lesson) lessonEvent("Tutorial Draw");
            hooks.UpdateAchievement("Tie game", 1);
        }
        // Sent after FinishGame, once for whichever of the three outcomes was chosen.
        gm->TriggerOnEndGameEvent(result);
        decided = true;
    }
    if (lesson) hooks.CreateLessonEndScreen();
    if (!decided) {
        // Nothing was decided, so there is no result to show or report; whoever ends the match
        // (a surrender, a time-out) reports its own.
        Debug::LogWarning("End of match requested before the game-end round was over (round " +
                          std::to_string(gm->realRound) + "); no result is reported");
        return;
    }
    // The local result exists only inside the branch above, so the presentation reads the one held
    // by the match.
    hooks.StartEndGamePresentation(gm->gameResult);
}

// ---- Time bank

EndMatchTimeAction::EndMatchTimeAction(GameResults result) : result(result) {
    // A wrong result returns before anything is cleared, so the queue survives. With a right one
    // the queue is emptied during construction, so an action appended to it earlier would be lost.
    if (!IsTimeResult(result)) {
        Debug::LogError("incorrect result: " + std::string(GameResultName(result)));
        return;
    }
    if (GameManager::instance) GameManager::instance->pendingActions.clear();
    if (RoundEffectManager::instance) RoundEffectManager::instance->mode = RoundEffectMode::None;
    if (FactionManager::instance) FactionManager::instance->pendingFactionCards.clear();
}

void EndMatchTimeAction::CustomUpdate() {
    // The refusal is worked out on the first tick only, when an action with a wrong result is
    // logged and leaves its list before the wait starts.
    const std::string refusal =
        inProcess || IsTimeResult(result) ? "" : "incorrect result: " + std::string(GameResultName(result));
    if (!EndTickDue(*this, refusal)) return;
    // The rows are not compared here; the result given at construction stands whatever the score.
    if (GameManager::instance) GameManager::instance->FinishGame(result);
    Hooks().StartEndGamePresentation(result);
}

// ---- Game-end order

void SelectEOGOrderRequest::CustomUpdate() {
    MatchHub* hub = MatchHub::Get();
    if (!inProcess && hub && hub->OpponentIsAI() && whoSelects != hub->LocalPlayerName()) {
        // The computer always lets the local player go first; nothing goes out.
        inProcess = true;
        AssignOrigin();
        // Keeps the following tick away from the base request, which is never started on this
        // path; that tick just removes the action.
        local_ = true;
        if (GameManager::instance)
            GameManager::instance->pendingActions.push_back(
                std::make_shared<SelectedEOGOrderAction>(hub->LocalPlayerName()));
        return;
    }
    if (local_) return RemoveActionFromList();
    KyXRequest::CustomUpdate();
}

std::string SelectEOGOrderRequest::BuildWireString() {
    return MoveWire::SelectEOGOrder(HubLocalName(), whoSelects, origin, originREList);
}

void SelectEOGOrderAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        processTicks = kTicks;
        Hooks().OpenTurnOrderPicker();
        MatchHooks::Get().ShowTurnBanner("loc_tlt_match_turn_who", {});
        return;
    }
    // An answer given between two ticks is noticed here, and the action leaves on the next update.
    if (alreadySelected) return RemoveActionFromList();
    const int before = processTicks;
    processTicks = before - 1;
    // Falls from 749/750 on the first counted tick to 0 on the last.
    timeLeftNormalized = static_cast<float>(processTicks) / kTicks;
    Hooks().SetPickerTimeLeft(timeLeftNormalized);
    // The counter was 1 and is now 0, so time is up and the order is drawn. Without a match the
    // local player goes first. SelectOrder sets alreadySelected, which lets the action leave in
    // this same tick.
    if (before == 1) {
        GameManager* gm = GameManager::instance;
        bool localFirst = !gm || gm->random.Range(0, 2) == 0;
        SelectOrder(localFirst ? HubLocalName() : HubOpponentName());
    }
    if (alreadySelected) RemoveActionFromList();
}

void SelectEOGOrderAction::SelectOrder(const std::string& whoGoesFirst) {
    if (alreadySelected) return;
    // Checked before the flag is set, so a wrong name leaves the picker open for another answer.
    if (whoGoesFirst != HubLocalName() && whoGoesFirst != HubOpponentName()) {
        Debug::LogError("Invalid name for who goes first at EOG.");
        return;
    }
    // Set before the request is queued, so a second answer cannot queue another one.
    alreadySelected = true;
    if (GameManager::instance)
        GameManager::instance->pendingActions.push_back(
            std::make_shared<SelectedEOGOrderRequest>(whoGoesFirst));
    Hooks().CloseTurnOrderPicker();
}

std::string SelectedEOGOrderRequest::BuildWireString() {
    return MoveWire::SelectedEOGOrder(HubLocalName(), whoGoesFirst, origin, originREList);
}

void SelectedEOGOrderAction::CustomUpdate() {
    if (!inProcess) {
        inProcess = true;
        AssignOrigin();
        if (origin != ActionOrigins::gameManager) {
            Debug::LogError("SelectedEOGOrderAction in incorrect origin: " + OriginText(origin));
            return RemoveActionFromList();
        }
        // Each client compares the name with its own opponent's, so one name gives opposite flags:
        // if A goes first, A's client stores false and B's stores true.
        if (GameManager::instance)
            GameManager::instance->gameEndTurnControl->opponentInterruptTurn =
                whoGoesFirst == HubOpponentName();
        return;
    }
    RemoveActionFromList();
}
