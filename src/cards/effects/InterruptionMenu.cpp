/*
 * Finds the interruption cards on the table that fit a moment, shows them to the local player and
 * turns the player's answer, or the lack of one, into a call on the waiting interruption action.
 * Show stores the moment before it rebuilds the list, because UpdateList reads it from the menu,
 * and then starts the countdown. A choice or a skip stops the countdown and looks the action up in
 * the match's pending list. LateUpdate runs the clock and ends in the same Skip that a manual pass
 * uses.
 */
#include "src/cards/effects/InterruptionMenu.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "src/actions/InterruptionActions.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/match/GameManager.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"

using kyx::Debug;

namespace {

// At the game end the turn plays no part, and a card of another moment still fits when EndOfGame
// is set. At other moments the card's own moment must match first and its turn setting after that.
// why is written only on a match, so the caller may read it only when the answer is true.
bool Fits(const InterruptionRFX& card, int turn, InterruptionMoment moment, std::string& why) {
    if (moment == InterruptionMoment::GameEnd) {
        if (card.moment == InterruptionMoment::GameEnd) return why = "its moment is the game end", true;
        if (card.EndOfGame) return why = "it is also offered at the game end", true;
        return false;
    }
    if (card.moment != moment) return false;
    switch (card.turn) {
        case InterruptionTurn::Both:
            return why = "its moment, in either turn", true;
        case InterruptionTurn::Self:
            return turn == 1 && (why = "its moment, in its owner's turn", true);
        case InterruptionTurn::Opponent:
            return turn == 2 && (why = "its moment, in the opponent's turn", true);
    }
    return false;
}

}  // namespace

InterruptionMenu::~InterruptionMenu() {
    if (instance == this) instance = nullptr;
}

std::vector<InterruptionRFX*> InterruptionMenu::GetList(const std::string& playerName, int turn,
                                                        InterruptionMoment moment) {
    std::vector<InterruptionRFX*> list;
    RoundEffectManager* rem = RoundEffectManager::instance;
    if (!rem) return list;
    const bool local = playerName == HubLocalName();
    // Any name other than the local player's selects roundEffects2, so an unknown name is read as
    // the opponent.
    const auto& table = local ? rem->roundEffects1 : rem->roundEffects2;
    std::string report = "Trying to get list: " + playerName + ", turn " + std::to_string(turn) +
                         ", moment " + std::string(InterruptionMomentName(moment)) +
                         "\nRound Effects Pile Count: " + std::to_string(table.size());
    for (auto* tableCard : table) {
        auto* card = dynamic_cast<InterruptionRFX*>(tableCard);
        if (!card) continue;
        std::string why;
        const bool kept = Fits(*card, turn, moment, why);
        report += "\n" + card->cardName + (kept ? ": kept, " + why : ": not for this moment");
        if (kept) list.push_back(card);
    }
    // The report is logged only when a card was kept; an empty result leaves no trace in the log.
    if (list.empty()) return list;
    report += "\nFINAL LIST:";
    for (InterruptionRFX* card : list) report += " " + card->cardName;
    Debug::Log(report);
    return list;
}

void InterruptionMenu::Show(InterruptionMoment moment) {
    InterruptionMenu* menu = instance;
    if (!menu) return;
    menu->currentMoment = moment;
    menu->UpdateList();
    menu->state = State::open;
    menu->StartCountdown();
}

void InterruptionMenu::Close() {
    if (instance) instance->state = State::closed;
}

void InterruptionMenu::UpdateList() {
    GameManager* gm = GameManager::instance;
    // Without a match the list is built as for the player's own turn.
    auto cards = GetList(HubLocalName(), gm ? gm->turn : 1, currentMoment);
    std::string names = "List of IRFX Cards:";
    for (InterruptionRFX* card : cards) names += "\n" + card->cardName;
    Debug::Log(names + "\nminiDesigners.Length = " + std::to_string(kSlots));
    // Cards past the panel's places are cut from the end after all names were logged: with seven
    // fitting cards the log names seven and the panel keeps the first five in table order.
    if (cards.size() > kSlots) cards.resize(kSlots);
    shown = std::move(cards);
}

// In the local turn the current action is asked for, otherwise the front of the pending list. The
// result is null when that action is of another type, so callers must test it.
std::shared_ptr<RFXInterruptionAction> InterruptionMenu::WaitingAction() const {
    GameManager* gm = GameManager::instance;
    if (!gm || gm->pendingActions.empty()) return nullptr;
    const KyXAction* current = gm->IsLocalTurn() ? gm->GetCurrentAction() : gm->pendingActions.front().get();
    // Held, so the action outlives leaving its list while it answers.
    for (const ActionPtr& a : gm->pendingActions)
        if (a.get() == current) return std::dynamic_pointer_cast<RFXInterruptionAction>(a);
    return nullptr;
}

void InterruptionMenu::ActivateCard(FactionCard* card) {
    // Stopped before the action answers, so that LateUpdate cannot add a time-out skip after the
    // choice. The panel's state is left as it is here.
    countdown_ = false;
    if (auto action = WaitingAction()) action->SelectCard(dynamic_cast<InterruptionRFX*>(card));
}

void InterruptionMenu::OnPressedPlayButton() {
    if (highlighted) ActivateCard(highlighted);
}

void InterruptionMenu::Skip() {
    countdown_ = false;
    Close();
    if (auto action = WaitingAction()) action->SelectCard(nullptr);
    // The pass is also noted in the turn's control, but only in the local turn. GameEnd has a flag
    // of its own; the other moments index the array by their enum value, so its size and order
    // must follow the enum.
    GameManager* gm = GameManager::instance;
    if (!gm || !gm->IsLocalTurn()) return;
    if (currentMoment == InterruptionMoment::GameEnd)
        gm->gameEndTurnControl->skippedInterrupt = true;
    else
        gm->turnControl->skippedInterrupt[static_cast<size_t>(currentMoment)] = true;
}

void InterruptionMenu::StartCountdown() {
    countdown_ = true;
    countdownStart_ = kyx::Time::time();
    // The elapsed time of the previous run must be cleared, or LateUpdate would see it as run out
    // and skip at once.
    lastElapsed_ = 0;
    timerFill = 1;
    timerText = "10";
}

void InterruptionMenu::LateUpdate() {
    // A closed menu drops its highlight, so the play button finds no card left over from an
    // earlier moment.
    if (state == State::closed) highlighted = nullptr;
    if (!countdown_) return;
    // Tests the elapsed time of the previous frame, so the time-out comes one frame after the
    // limit is reached.
    if (lastElapsed_ >= kCountdownSeconds) {
        timerText = "0";
        Skip();
        return;
    }
    lastElapsed_ = kyx::Time::time() - countdownStart_;
    // With 3.5 seconds gone, 7.49 are left: the fill is about 0.68 and the text "7". A late frame
    // can make the rest negative, hence the clamp and the max.
    const double left = kCountdownSeconds - lastElapsed_;
    timerFill = static_cast<float>(std::clamp(left / kCountdownSeconds, 0.0, 1.0));
    timerText = std::to_string(std::max(0, static_cast<int>(std::floor(left))));
}
