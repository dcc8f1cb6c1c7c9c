/*
 * Turns the state of the running match into text and shows it in two panels. The text builders
 * only read the managers passed to them, so they also work without a panel. Each panel counts down
 * in game time, looks up the current managers at every refresh and leaves its text alone while
 * there is no match. The built text is kept even when no label is attached.
 */
#include "src/matchcontext/testmode/DebugPanels.h"

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIFactory.h"
#include "src/account/PlayerData.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnGraph.h"

namespace kyx {

namespace {

constexpr double kRefreshSeconds = 0.25;

// Shows the phase number when there is no graph or the graph has no current node. The game's
// turnControl must be set, as it is read without a test.
std::string PhaseAndDraws(const GameManager& game, const char* drawsLabel) {
    const TurnGraph* graph = game.turnGraph;
    std::string text =
        "Phase: " + (graph && graph->current ? graph->current->name() : std::to_string(game.phase));
    const TurnControl& control = *game.turnControl;
    text += std::string(" || ") + drawsLabel + ": " + std::to_string(control.draws0) + " | " +
            std::to_string(control.draws1) + " | " + std::to_string(control.draws2);
    text += std::string(" || Fact: ") + (control.startingCardHasFaction ? "True" : "False");
    return text;
}

// Each action goes in front of the text so far, which reverses the order: actions A, B over
// "Phase" give B, then A, then "Phase".
std::string WithActionsOnTop(std::string text, const ActionList& actions) {
    for (const ActionPtr& action : actions) text = " > " + action->TypeName() + "\n" + text;
    return text;
}

// Runs refresh once after first seconds and then every kRefreshSeconds of game time.
template <class Refresh>
void Every(double& next, Refresh refresh) {
    next -= Time::deltaTime();
    if (next > 0) return;
    // Adding the period instead of resetting carries the overshoot along: 0.01 left and a frame of
    // 0.03 give -0.02, then 0.23. After a very long frame next stays below zero, and refresh runs
    // once in each following frame until it has caught up.
    next += kRefreshSeconds;
    refresh();
}

}  // namespace

std::string PendingActionsText(const GameManager& game, const FactionManager* factions) {
    const FactionCard* card = factions ? factions->FirstPending() : nullptr;
    if (!card) return WithActionsOnTop(PhaseAndDraws(game, "Draws"), game.pendingActions);
    std::string text = WithActionsOnTop(PhaseAndDraws(game, "Draw"), game.pendingActions);
    text += "\n<b>--- " + card->cardName + " ---</b>";
    // Walks from the back, so the card's front action ends up on the lowest line.
    for (auto it = card->actions.rbegin(); it != card->actions.rend(); ++it)
        text += "\n >>>>>> " + (*it)->TypeName();
    return text;
}

std::string PendingActionsText() {
    return GameManager::instance ? PendingActionsText(*GameManager::instance, FactionManager::instance) : "";
}

std::string RoundEffectsText(const GameManager& game, RoundEffectManager& table) {
    std::string text = "<b>MODE: " + std::string(RoundEffectModeName(table.mode)) + "</b>\n";
    const int limit = game.RoundLimit();
    // The extra round is for the game-end moments alone. With a limit of 3, rounds 1 to 3 go
    // through every listed mode and round 4 only those with "GameEnd" in their name.
    for (int round = 1; round <= limit + 1; ++round)
        for (size_t m = 1; m < kRoundEffectModeNames.size(); ++m) {
            // Relies on the name table having the same order as the enum; the loop starts at 1, so
            // mode 0 is not listed.
            const auto mode = static_cast<RoundEffectMode>(m);
            const std::string name(RoundEffectModeName(mode));
            const bool gameEnd = name.find("GameEnd") != std::string::npos;
            if (!gameEnd && round > limit) continue;
            RoundEffectManager::Cards* cards = table.PendingList(mode, round);
            if (!cards || cards->empty()) continue;
            text += gameEnd ? "<b>- " + name + " " + std::to_string(round) + "</b>\n"
                            : "<b>- " + name + " round " + std::to_string(round) + "</b>\n";
            for (FactionCard* card : *cards) {
                ActionList* list = card->ActionListFor(mode, round);
                // The front action decides whether the card counts as in process. A missing list
                // reads as False with 0 left.
                const bool inProcess = list && !list->empty() && list->front()->inProcess;
                text += "<b>--- " + card->cardName + ": </b> inProcess " + (inProcess ? "True" : "False") +
                        " | stuffLeft: " + std::to_string(list ? list->size() : 0) + "\n";
                if (list)
                    for (const ActionPtr& action : *list)
                        text += "------ " + action->TypeName() + ": inProcess " +
                                (action->inProcess ? "True" : "False") + "\n";
            }
        }
    return text;
}

void DebugActions::Update() {
    Every(next_, [this] { UpdateTexts(); });
}

void DebugActions::UpdateTexts() {
    GameManager* game = GameManager::instance;
    if (!game) return;
    FactionManager* factions = FactionManager::instance;
    const bool cardPending = factions && factions->FirstPending();
    const int count = static_cast<int>(game->pendingActions.size());
    // Skips the rebuild while the number of pending actions stays the same. A pending faction card
    // forces it, since changes in the card's own list do not show in that number. The count starts
    // at -1, so the first refresh writes the text even with nothing pending.
    if (!cardPending && count == debugActionsCount) return;
    debugActionsCount = count;
    text_ = PendingActionsText(*game, factions);
    if (debugActions) debugActions->text = text_;
}

void DebugRoundEffects::Update() {
    Every(next_, [this] { UpdateTexts(); });
}

// Rebuilt at every refresh, because progress inside a card can change without any list changing
// its length.
void DebugRoundEffects::UpdateTexts() {
    if (!GameManager::instance || !RoundEffectManager::instance) return;
    text_ = RoundEffectsText(*GameManager::instance, *RoundEffectManager::instance);
    if (debugText) debugText->text = text_;
}

// Creates nothing unless the player data exists and has debug mode on. Both components sit on the
// canvas object and so live as long as it does.
void CreateMatchDebugPanels() {
    PlayerData* hub = PlayerData::instance;
    if (!hub || !hub->DebugMode()) return;
    Canvas* canvas = UIFactory::CreateCanvas("DebugPanelsCanvas", {1280, 720}, 40);
    GameObject* root = &canvas->gameObject();
    auto* actions = root->AddComponent<DebugActions>();
    actions->debugActions =
        UIFactory::CreateText(root, "DebugActions", "", 12, {{0, 1}, {8, -100}, {420, 500}, {0, 1}},
                              Color::White(), TextAnchor::UpperLeft);
    auto* effects = root->AddComponent<DebugRoundEffects>();
    effects->debugText =
        UIFactory::CreateText(root, "DebugRoundEffects", "", 12, {{1, 1}, {-8, -100}, {420, 500}, {1, 1}},
                              Color::White(), TextAnchor::UpperLeft);
}

}  // namespace kyx
