#include "src/match/TurnGraph.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

#include "engine/core/Log.h"
#include "src/match/CardManager.h"
#include "src/match/CommunityCard.h"
#include "src/match/GameManager.h"
#include "src/match/LocalTimerManager.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraphServices.h"

using kyx::Debug;

namespace {

std::optional<int> ParseWhole(std::string_view text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

std::vector<std::string_view> Fields(std::string_view text) {
    std::vector<std::string_view> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find('_', start);
        out.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return out;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

std::vector<std::string_view> SplitAt(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

// A moment that does not parse reads as TurnStart.
InterruptionMoment MomentFromName(std::string_view name) {
    return InterruptionMomentFromName(name).value_or(InterruptionMoment::TurnStart);
}

std::string ReplaceOnes(std::string_view name) {
    std::string out(name);
    std::replace(out.begin(), out.end(), '1', '2');
    return out;
}

const std::string& OnTurnName() {
    static const std::string none;
    MatchHub* hub = MatchHub::Get();
    if (!hub) return none;
    return GameManager::IsAITurn() ? hub->OpponentName() : hub->LocalPlayerName();
}

const std::string& OffTurnName() {
    static const std::string none;
    MatchHub* hub = MatchHub::Get();
    if (!hub) return none;
    return GameManager::IsAITurn() ? hub->LocalPlayerName() : hub->OpponentName();
}

void Queue(ActionPtr action) {
    if (action && GameManager::instance) GameManager::instance->pendingActions.push_back(std::move(action));
}

// A node action whose family is not registered in this build queues nothing.
template <class F>
bool Have(const F& maker, std::string_view action) {
    if (maker) return true;
    static std::set<std::string, std::less<>> reported;
    if (reported.insert(std::string(action)).second)
        Debug::LogWarning("Action " + std::string(action) +
                          " has nothing to run it in this build; it queues nothing");
    return false;
}

TurnGraphServices& S() {
    return TurnGraphServices::Get();
}

bool HasIRFX(const std::string& player, InterruptionMoment moment, int turn) {
    return S().hasInterruptionCard && S().hasInterruptionCard(player, moment, turn);
}

void ShowCard(CommunityCard* card, std::string_view element, const std::string& action) {
    if (!card || !Have(S().showcase, action)) return;
    Queue(S().showcase(card, std::string(element)));
}

}  // namespace

void PhaseNode::Connect(Port& from, PhaseNode& to) {
    from.links.push_back(&to);
    to.inputConnections += 1;
}

void PhaseNode::Trigger() {
    graph_.current = this;
}

void PhaseNode::DoActions() {
    for (const std::string& a : action) DoAction(a);
}

void PhaseNode::LogNoCondition() const {
    Debug::LogError("Phase " + name_ + " No condition was met");
}

void PhaseNode::LessonArgumentError() const {
    GameManager* gm = GameManager::instance;
    int lesson = S().lessonNumber ? S().lessonNumber() : -1;
    Debug::LogError("Lesson " + std::to_string(lesson) + ", round " + std::to_string(gm ? gm->round : 0) +
                    ", " + (gm && gm->turn == 1 ? "Player" : "Machine") + " turn, node " + name_ +
                    ": the lesson text index must be the only argument");
}

void PhaseNode::TakePort(Port* port, const std::vector<std::string>* actions) {
    if (actions)
        for (const std::string& a : *actions) DoAction(a);
    // Each trigger makes its node current; the last connection wins.
    for (PhaseNode* next : port->links) next->Trigger();
}

void PhaseNode::CheckConditionAdvancePhase() {
    if (conditionChecks.empty()) {
        if (!output) return LogNoCondition();
        return TakePort(output.get(), nullptr);
    }
    auto portOf = [this](size_t i) { return i < checkPorts.size() ? checkPorts[i].get() : nullptr; };
    for (size_t i = 0; i < conditionChecks.size(); ++i) {
        const ConditionCheck& check = conditionChecks[i];
        if (check.condition == "default" || !CheckCondition(check.condition)) continue;
        if (Port* port = portOf(i)) return TakePort(port, &check.action);
        break;
    }
    for (size_t i = 0; i < conditionChecks.size(); ++i) {
        if (conditionChecks[i].condition != "default") continue;
        if (Port* port = portOf(i)) return TakePort(port, &conditionChecks[i].action);
        break;
    }
    LogNoCondition();
}

bool PhaseNode::CheckCondition(std::string_view condition) {
    if (condition == "default") return true;
    if (condition.find("&&") != std::string_view::npos) {
        for (std::string_view part : SplitAt(condition, "&&"))
            if (!CheckCondition(part)) return false;
        return true;
    }
    if (condition.find("||") != std::string_view::npos) {
        for (std::string_view part : SplitAt(condition, "||"))
            if (CheckCondition(part)) return true;
        return false;
    }
    if (!condition.empty() && condition.front() == '!') return !CheckCondition(condition.substr(1));
    return CheckName(condition);
}

bool PhaseNode::CheckName(std::string_view c) {
    GameManager* gm = GameManager::instance;
    CardManager* board = CardManager::instance;
    TurnControl* tc = gm ? gm->turnControl.get() : nullptr;
    EOGTurnControl* eog = gm ? gm->gameEndTurnControl.get() : nullptr;
    auto after = [&c](std::string_view prefix) { return c.substr(prefix.size()); };
    auto skipped = [&](InterruptionMoment m, bool opponent) {
        if (m == InterruptionMoment::GameEnd)
            return eog && (opponent ? eog->opponentSkippedInterrupt : eog->skippedInterrupt);
        auto i = static_cast<size_t>(m);
        return tc && (opponent ? tc->opponentSkippedInterrupt[i] : tc->skippedInterrupt[i]);
    };
    auto noIRFX = [](InterruptionMoment m) { return !HasIRFX(OnTurnName(), m, 1); };
    auto noOppIRFX = [](InterruptionMoment m) { return !HasIRFX(OffTurnName(), m, 2); };

    if (StartsWith(c, "NoRFX_")) {
        std::string list(after("NoRFX_"));
        if (GameManager::IsAITurn()) list = ReplaceOnes(list);
        auto mode = RoundEffectModeFromName(list);
        RoundEffectManager* rem = RoundEffectManager::instance;
        auto* pending = mode && rem && gm ? rem->PendingList(*mode, gm->round) : nullptr;
        return !pending || pending->empty();
    }
    if (StartsWith(c, "NoIRFX_")) return noIRFX(MomentFromName(after("NoIRFX_")));
    if (StartsWith(c, "NoOppIRFX_")) return noOppIRFX(MomentFromName(after("NoOppIRFX_")));
    if (StartsWith(c, "BothNoIRFX_")) {
        InterruptionMoment m = MomentFromName(after("BothNoIRFX_"));
        return noOppIRFX(m) && noIRFX(m);
    }
    if (StartsWith(c, "SkippedIRFX_")) return skipped(MomentFromName(after("SkippedIRFX_")), false);
    if (StartsWith(c, "OppSkippedIRFX_")) return skipped(MomentFromName(after("OppSkippedIRFX_")), true);
    if (StartsWith(c, "BothSkippedIRFX_")) {
        InterruptionMoment m = MomentFromName(after("BothSkippedIRFX_"));
        return skipped(m, false) && skipped(m, true);
    }
    if (StartsWith(c, "IRFXMomentFinished_")) {
        InterruptionMoment m = MomentFromName(after("IRFXMomentFinished_"));
        return (skipped(m, false) || noIRFX(m)) && (skipped(m, true) || noOppIRFX(m));
    }
    if (StartsWith(c, "OppInterruptTurn_")) {
        InterruptionMoment m = MomentFromName(after("OppInterruptTurn_"));
        bool* flag = nullptr;
        if (m == InterruptionMoment::GameEnd) {
            if (eog) flag = &eog->opponentInterruptTurn;
        } else if (tc) {
            flag = &tc->opponentInterruptTurn[static_cast<size_t>(m)];
        }
        if (!flag) return false;
        // Reading the flag flips it, so the two players take turns at the moment.
        bool value = *flag;
        *flag = !value;
        return value;
    }
    if (StartsWith(c, "NotShowedTutorial_")) {
        auto fields = Fields(after("NotShowedTutorial_"));
        auto index = ParseWhole(fields[0]);
        if (fields.size() > 1 || !index) {
            LessonArgumentError();
            return true;
        }
        return !S().lessonTextNotShown || S().lessonTextNotShown(*index);
    }
    if (StartsWith(c, "CardsInRow_")) {
        auto row = ParseWhole(after("CardsInRow_"));
        if (!row || *row < 0 || *row > 6) {
            Debug::LogError("Condition " + std::string(c) + " names no board row");
            return false;
        }
        return board && !board->cardsOnBoard[static_cast<size_t>(*row)].empty();
    }
    if (c == "Faction") return tc && tc->startingCardHasFaction;
    if (c == "NoDrawsEOG") return eog && eog->draws == 0;
    if (c == "NoDraws0") return tc && tc->draws0 == 0;
    if (c == "NoDraws1") return tc && tc->draws1 == 0;
    if (c == "NoDraws2") return tc && tc->draws2 == 0;
    if (c == "NoneHaveEOGCards")
        return noIRFX(InterruptionMoment::GameEnd) && noOppIRFX(InterruptionMoment::GameEnd);
    if (c == "BothHaveEOGCards")
        return !noIRFX(InterruptionMoment::GameEnd) && !noOppIRFX(InterruptionMoment::GameEnd);
    if (c == "LocalIsLeader") return gm && gm->LocalIsLeader();
    if (c == "3Neutrals") return board && board->cardsOnBoard[3].size() > 2;
    Debug::LogError("Condition " + std::string(c) + " does not exist");
    return false;
}

void PhaseNode::DoAction(const std::string& a) {
    GameManager* gm = GameManager::instance;
    CardManager* board = CardManager::instance;
    MatchHub* hub = MatchHub::Get();
    MatchHooks& hooks = MatchHooks::Get();
    TurnGraphServices& s = S();
    if (!gm) return;
    TurnControl& tc = *gm->turnControl;
    const bool aiTurn = GameManager::IsAITurn();
    std::string_view view(a);
    auto after = [&view](std::string_view prefix) { return view.substr(prefix.size()); };

    if (StartsWith(view, "RFXMode_")) {
        std::string name(after("RFXMode_"));
        if (aiTurn) name = ReplaceOnes(name);
        RoundEffectMode mode = RoundEffectModeFromName(name).value_or(RoundEffectMode::None);
        if (Have(s.changeRoundEffectModeRequest, a)) Queue(s.changeRoundEffectModeRequest(mode));
        return;
    }
    if (StartsWith(view, "InterruptRFX_")) {
        if (Have(s.interruptionRequest, a))
            Queue(s.interruptionRequest(OnTurnName(), MomentFromName(after("InterruptRFX_"))));
        return;
    }
    if (StartsWith(view, "OppInterruptRFX_")) {
        if (Have(s.interruptionRequest, a))
            Queue(s.interruptionRequest(OffTurnName(), MomentFromName(after("OppInterruptRFX_"))));
        return;
    }
    if (StartsWith(view, "ChangeDrawPhase_")) {
        auto n = ParseWhole(after("ChangeDrawPhase_"));
        if (!n) return Debug::LogError("Action " + a + " does not name a draw phase");
        tc.drawPhase = *n;
        return;
    }
    if (StartsWith(view, "TutorialAction_")) {
        auto fields = Fields(after("TutorialAction_"));
        auto index = ParseWhole(fields[0]);
        if (fields.size() > 1 || !index) return LessonArgumentError();
        if (Have(s.lessonTextStep, a))
            Queue(s.lessonTextStep(s.lessonNumber ? s.lessonNumber() : -1, *index));
        return;
    }
    if (StartsWith(view, "ShowStartingCard_")) {
        auto fields = Fields(after("ShowStartingCard_"));
        return ShowCard(tc.startingCard, fields.size() >= 2 ? fields[1] : std::string_view{}, a);
    }
    if (StartsWith(view, "ShowCommunityCard_")) {
        auto fields = Fields(after("ShowCommunityCard_"));
        if (fields.size() < 2) return Debug::LogError("Action " + a + " needs a card id and a second field");
        CommunityCard* card = board ? board->GetCommunityCardFromID(std::string(fields[0])) : nullptr;
        return ShowCard(card, fields.size() >= 3 ? fields[2] : std::string_view{}, a);
    }
    if (StartsWith(view, "ShowRandomInRow_")) {
        auto fields = Fields(after("ShowRandomInRow_"));
        auto row = ParseWhole(fields[0]);
        if (!row || *row < 0 || *row > 6 || !board)
            return Debug::LogError("Action " + a + " names no board row");
        auto& cards = board->cardsOnBoard[static_cast<size_t>(*row)];
        if (cards.empty()) return;
        CommunityCard* card = cards[static_cast<size_t>(gm->random.Range(0, static_cast<int>(cards.size())))];
        return ShowCard(card, fields.size() >= 2 ? fields[1] : std::string_view{}, a);
    }
    if (StartsWith(view, "HighlightUIElement_")) {
        auto fields = Fields(after("HighlightUIElement_"));
        if (Have(s.highlightElement, a)) Queue(s.highlightElement(std::string(fields[0])));
        return;
    }
    if (StartsWith(view, "ChangePhaseUI_")) {
        auto phase = ParseWhole(Fields(after("ChangePhaseUI_"))[0]);
        if (!phase) return Debug::LogError("Action " + a + " does not name a phase");
        if (aiTurn) {
            if (Have(s.phaseStartUIAction, a)) Queue(s.phaseStartUIAction(*phase, false));
        } else if (Have(s.phaseStartUIRequest, a)) {
            Queue(s.phaseStartUIRequest(*phase));
        }
        return;
    }

    auto addDraw = [&](int& counter, int index, int delta) {
        counter += delta;
        hooks.RecorderUIUpdateDraw(gm->turn, index, counter);
    };
    auto queueDraw = [&] {
        if (Have(s.drawRequest, a)) Queue(s.drawRequest());
    };
    if (a == "AddDraw0") return addDraw(tc.draws0, 0, 1);
    if (a == "AddDraw1") return addDraw(tc.draws1, 1, 1);
    if (a == "AddDraw2") return addDraw(tc.draws2, 2, 1);
    if (a == "AddDrawEOG") {
        gm->gameEndTurnControl->draws += 1;
        return;
    }
    // The graph tests the counter before it spends a draw; a draw is queued whatever it reads.
    int* spent = a == "DoDraw0"   ? &tc.draws0
                 : a == "DoDraw1" ? &tc.draws1
                 : a == "DoDraw2" ? &tc.draws2
                                  : nullptr;
    if (spent) {
        addDraw(*spent, a.back() - '0', -1);
        return queueDraw();
    }
    if (a == "DoDrawEOG") {
        gm->gameEndTurnControl->draws -= 1;
        return queueDraw();
    }
    if (a == "SelectOrderEOG" || a == "OppSelectOrderEOG") {
        if (Have(s.selectEOGOrderRequest, a))
            Queue(s.selectEOGOrderRequest(a == "SelectOrderEOG" ? OnTurnName() : OffTurnName()));
        return;
    }
    if (a == "PlayFaction") {
        if (s.recordPhaseAction) s.recordPhaseAction(33, gm->turn);
        if (aiTurn) {
            if (Have(s.aiFactionPlay, a)) Queue(s.aiFactionPlay());
        } else {
            if (Have(s.factionPlay, a)) Queue(s.factionPlay());
            hooks.ShowTurnBanner("loc_tlt_match_turn_play", {});
        }
        return;
    }
    if (a == "CreateTurnControl") {
        gm->turnControl = std::make_unique<TurnControl>();
        const bool humanMatch = hub && hub->CurrentMatchType() != TypeOfMatch::friendMatch &&
                                hub->CurrentMatchType() != TypeOfMatch::AI && !hub->OpponentIsAI();
        if (humanMatch && LocalTimerManager::instance && gm->IsLocalTurn())
            LocalTimerManager::SendOrder(LocalTimerOrder::StartTimer);
        if (s.recordPhaseAction) s.recordPhaseAction(0, gm->turn);
        return;
    }
    if (a == "SelectStartingCard") {
        if (aiTurn) {
            if (Have(s.aiChooseStartingCard, a)) s.aiChooseStartingCard();
            return;
        }
        hooks.ShowTurnBanner("loc_tlt_match_turn_select", {});
        if (!board || !Have(s.startingCardDrag, a)) return;
        Queue(s.startingCardDrag(board->GetBoardCards({}, {}, std::vector<int>{3}, false, false)));
        return;
    }
    if (a == "CheckDrawLEC") {
        // The draw queued before this check has not landed yet: the check's action names the card
        // just drawn when it runs, after the draw's.
        if (Have(s.checkDrawLECRequest, a)) Queue(s.checkDrawLECRequest(nullptr));
        return;
    }
    if (a == "UpdateRoundUI") {
        hooks.UpdateRoundDisplay(gm->round);
        if (s.recordPhaseAction) s.recordPhaseAction(34, gm->turn);
        return;
    }
    if (a == "AddMovements") {
        if (!board) return;
        for (int color = 7; color >= 0; --color) {
            int m = tc.startingCardMovements[static_cast<size_t>(color)];
            if (m == 0) continue;
            auto cards = board->GetCardsFromColor(static_cast<CardColors>(color), tc.startingCard);
            if (cards.empty()) continue;
            if (aiTurn) {
                if (Have(s.aiMakeMovements, a)) s.aiMakeMovements(static_cast<CardColors>(color), m);
            } else {
                if (s.nextMovementPrompt) s.nextMovementPrompt(color, m);
                if (Have(s.movementDrag, a)) Queue(s.movementDrag(std::move(cards), m));
            }
        }
        return;
    }
    if (a == "StartOvertime") {
        if (Have(s.startOvertimeRequest, a)) Queue(s.startOvertimeRequest());
        return;
    }
    if (a == "DrawFaction") {
        if (Have(s.factionDrawRequest, a)) Queue(s.factionDrawRequest(OnTurnName(), OnTurnName()));
        return;
    }
    if (a == "ActiveDraws") {
        if (Have(s.activeDrawsRequest, a)) Queue(s.activeDrawsRequest());
        return;
    }
    if (a == "UpdateScoreUI") {
        if (board) board->UpdateScoreUI();
        return;
    }
    if (a == "WaitForTutorialSkip") {
        if (Have(s.lessonSkipWait, a)) Queue(s.lessonSkipWait());
        return;
    }
    if (a == "EndTurn") {
        if (Have(s.endTurnRequest, a)) Queue(s.endTurnRequest());
        return;
    }
    if (a == "EndMatch") {
        if (Have(s.endMatchRequest, a)) Queue(s.endMatchRequest());
        return;
    }
    if (a == "CheckMoveLEC") {
        if (Have(s.checkMoveLECRequest, a)) Queue(s.checkMoveLECRequest());
        return;
    }
    if (a == "DisableTutorialText") {
        if (s.disableLessonText) s.disableLessonText();
        return;
    }
    Debug::LogError("Action " + a + " does not exist");
}

// ---- TurnGraph

PhaseNode& TurnGraph::AddNode(std::string nodeName) {
    nodes.push_back(std::make_unique<PhaseNode>(*this, std::move(nodeName)));
    return *nodes.back();
}

PhaseNode* TurnGraph::FindNode(std::string_view nodeName) const {
    for (const auto& node : nodes)
        if (node->name() == nodeName) return node.get();
    return nullptr;
}

void TurnGraph::Restart() {
    current = nullptr;
    for (const auto& node : nodes)
        if (node->inputConnections == 0) {
            current = node.get();
            return;
        }
}

void TurnGraph::DoActionsAdvancePhase() {
    if (!current) return;
    current->DoActions();
    CheckConditionAdvancePhase();
}

PhaseNode* TurnGraph::CheckConditionAdvancePhase() {
    if (!current) return nullptr;
    PhaseNode* before = current;
    before->CheckConditionAdvancePhase();
    // No branch, an unconnected port or a link back to the node itself: the turn's graph ends.
    if (current == before) current = nullptr;
    return current;
}

namespace {

// "Prefix" + a + "_" + b becomes "Prefix" + b when exactly two fields follow the prefix.
void CleanTwoFields(std::string& text, std::string_view prefix) {
    if (!StartsWith(text, prefix)) return;
    auto fields = Fields(std::string_view(text).substr(prefix.size()));
    if (fields.size() != 2) return;
    text = std::string(prefix) + std::string(fields[1]);
}

}  // namespace

void TurnGraph::CleanTutorialActions() {
    for (auto& node : nodes) {
        for (auto& a : node->action) CleanTwoFields(a, "TutorialAction_");
        for (auto& check : node->conditionChecks)
            for (auto& a : check.action) CleanTwoFields(a, "TutorialAction_");
    }
}

void TurnGraph::CleanTutorialShowConditions() {
    for (auto& node : nodes)
        for (auto& check : node->conditionChecks) CleanTwoFields(check.condition, "NotShowedTutorial_");
}
