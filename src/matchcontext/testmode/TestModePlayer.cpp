/*
 * Plays the local side of a computer match by giving the pending action at the head of the waiting
 * list a random answer. On each fixed tick that no delay holds back, Act takes an open
 * interruption first, then a confirmation dialog, then the list that ListWaitingForUs picks from
 * the moment being resolved, the faction card in play or the match itself. The head's type decides
 * the kind of answer, which goes in through the drag, click or select calls of the cards and
 * actions. The match must be active and the head in process, otherwise nothing is done and the
 * next tick asks again.
 */
#include "src/matchcontext/testmode/TestModePlayer.h"

#include <algorithm>
#include <string>
#include <vector>

#include "src/actions/InterruptionActions.h"
#include "src/actions/SelectionActions.h"
#include "src/actions/TurnActions.h"
#include "src/cards/effects/InterruptionMenu.h"
#include "src/cards/effects/InterruptionRFX.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommDragSteps.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/matchcontext/MatchContext.h"
#include "src/services/KyxAlertManager.h"
#include "src/matchcontext/testmode/TestMode.h"

namespace {

using kyx::TestMode;

constexpr int kNeutralRow = 3;

// The list must not be empty, so callers check that first. The upper bound of Range has to be
// exclusive for the index to hold: three items give 0, 1 or 2.
template <class T>
T Pick(kyx::RandomSource& random, const std::vector<T>& items) {
    return items[static_cast<size_t>(random.Range(0, static_cast<int>(items.size())))];
}

// Null unless a test mode exists and is active, so each note in Act is guarded by a test of the
// result.
TestMode* Log() {
    return TestMode::instance && TestMode::instance->active ? TestMode::instance : nullptr;
}

// Ends a drag of card with it lying over row, as the pointer's release does.
void DropOnRow(CardManager& board, CommunityCard& card, int row) {
    const EffectMode mode = CardHooks::Get().CurrentEffectMode();
    // In these two modes the target row is also handed over in the card's arrow fields, which must
    // be set before the release below.
    if (mode == EffectMode::QuattroEffect || mode == EffectMode::PhantomEffect) {
        card.arrowOnGoodPos = true;
        card.arrowNewPos = row;
    }
    // Row r lies between divisions r and r + 1, and the card is put midway: divisions at 2 and 4
    // give x = 3. The array therefore needs an entry after the chosen row.
    const auto& d = board.xDivisions;
    kyx::Vector3 at = card.transform().position();
    card.transform().SetPosition(
        {(d[static_cast<size_t>(row)] + d[static_cast<size_t>(row) + 1]) / 2, at.y, at.z});
    card.OnReleaseDrag();
}

// The interruption menu open on this client, answered on either turn: a card or the skip.
bool AnswerInterruption(MatchContext& match, kyx::RandomSource& random) {
    const ActionList& list = match.game->pendingActions;
    InterruptionMenu* menu = match.interruptionMenu;
    // The menu alone is not enough: the match's own list must have an interruption in process at
    // its head and the menu must be fully open, or the caller goes on to its other checks.
    if (list.empty() || !list.front()->inProcess ||
        !dynamic_cast<RFXInterruptionAction*>(list.front().get()) || !menu ||
        menu->state != InterruptionMenu::State::open)
        return false;
    // One number more than there are cards stands for the skip. With two cards shown the draw is
    // 0, 1 or 2, and 2 skips, so skipping is as likely as each single card.
    const int choice = random.Range(0, static_cast<int>(menu->shown.size()) + 1);
    if (choice < static_cast<int>(menu->shown.size()))
        menu->OnMiniPressedPlayButton(menu->shown[static_cast<size_t>(choice)]);
    else
        menu->Skip();
    return true;
}

// The list whose head waits for this client's player, or null.
ActionList* ListWaitingForUs(MatchContext& match) {
    GameManager& gm = *match.game;
    RoundEffectManager& table = *match.roundEffects;
    // While a moment is being resolved its cards come before the turn's own actions. Only the
    // front card counts, and null is returned when it belongs to the other player, even on our
    // turn.
    if (table.mode != RoundEffectMode::None) {
        // A moment's choices are its card owner's, on either turn.
        auto* cards = table.PendingList(table.mode, gm.round);
        if (!cards || cards->empty() || !MatchHub::Get() ||
            cards->front()->currentOwner != MatchHub::Get()->LocalPlayerName())
            return nullptr;
        return cards->front()->ActionListFor(table.mode, gm.round);
    }
    // The turn-order pick comes before the first turn.
    if (gm.round == 0) return &gm.pendingActions;
    if (gm.turn != 1) return nullptr;
    // On our turn a pending faction card with actions left is served before the match's list,
    // since its steps belong to the play already under way. An empty card or one without actions
    // falls through to the match's list.
    FactionCard* playing = match.factions->FirstPending();
    return playing && !playing->IsEmptyFactionCard() && !playing->actions.empty() ? &playing->actions
                                                                                  : &gm.pendingActions;
}

}  // namespace

void TestModePlayer::FixedUpdate() {
    // A match that has been replaced as the current one must not be played on, even if its objects
    // still exist.
    if (!context || !context->game || GameManager::instance != context->game) return;
    if (wait_ > 0) {
        --wait_;
        return;
    }
    // The pause follows only a choice that was made; a false result is tried again on the next
    // tick. With a delay of 10, ten ticks count down and the eleventh acts.
    if (Act()) wait_ = delayBetweenActions;
}

bool TestModePlayer::Act() {
    MatchContext& match = *context;
    GameManager& gm = *match.game;
    if (!gm.active) return false;
    // Comes before the search for a waiting list because an interruption can be ours to answer on
    // the other player's turn, when that search may return null.
    if (AnswerInterruption(match, random)) return true;
    if (auto shown = kyx::KyxAlertManager::Shown(); !shown.empty()) {
        shown.front()->Confirm();
        return true;
    }
    ActionList* list = ListWaitingForUs(match);
    if (!list || list->empty() || !list->front()->inProcess) return false;
    ActionPtr step = list->front();  // kept alive: the answer may end it
    KyXAction* head = step.get();
    CardManager& board = *match.board;
    TestMode* log = Log();

    if (head->IsTurnOrderPickAction()) {
        // The draw runs from 0 to 99, so 51 of the 100 values pass true.
        gm.PickTurnOrder(random.Range(0, 100) < 51);
        return true;
    }
    if (head->IsFactPlayAction()) {
        // A negative tick count means the play is not ready for input yet.
        if (head->processTicks < 0) return false;
        std::vector<FactionCard*> playable;
        for (FactionCard* card : match.factions->P1Hand)
            if (card->CanPlayRightNow()) playable.push_back(card);
        if (playable.empty()) {
            if (log) log->NoteFactionCard("NO CARD AVAILABLE");
            return false;
        }
        FactionCard* card = Pick(random, playable);
        if (log) log->NoteFactionCard(card->cardName);
        // A lasting-effect card goes onto a free slot, the others anywhere over the board.
        float x = 0;
        // x stays 0 when the lasting effect has no possible row, and the card is then released at
        // the same point as an ordinary one.
        if (LastingEffectBase* lasting = card->AsLastingEffect()) {
            card->TryStartDrag();
            const std::vector<int> rows = lasting->GetPossibleRows();
            if (!rows.empty()) x = board.xPositions[static_cast<size_t>(Pick(random, rows))];
        }
        card->transform().SetPosition({x, 0, -10});
        card->OnReleaseDrag();
        return true;
    }
    if (auto* offer = dynamic_cast<SelectFromHand*>(head)) {
        // A card already selected means the answer is given and the action is only finishing; a
        // second one must not follow.
        if (offer->selectedCard || offer->IDsOfPickableCards.empty()) return false;
        std::vector<std::string> ids;
        for (const std::string& id : offer->IDsOfPickableCards)
            if (FactionCard* card = match.factions->FindInHand(offer->handOwner, id);
                card && card->CanPlayRightNow())
                ids.push_back(id);
        // Cards playable now are preferred, but if none is, the draw is made from the whole offer
        // so that the choice still gets an answer.
        const std::string id = Pick(random, ids.empty() ? offer->IDsOfPickableCards : ids);
        if (log) log->NoteFactionAction("CARD SELECT: " + id);
        offer->SelectCard(id);
        return true;
    }
    if (auto* pick = dynamic_cast<CommDragBase*>(head)) {
        if (pick->possibleDrags.empty()) return false;
        CommunityCard* card = nullptr;
        // Takes the first card in the neutral row that draws faction cards. If there is none, card
        // stays null and the random pick below decides.
        if (prioritizeFactionCards)
            for (CommunityCard* c : pick->possibleDrags)
                if (board.FindCurrentPosition(c) == kNeutralRow && c->properties.factionDraws > 0) {
                    card = c;
                    break;
                }
        if (!card) card = Pick(random, pick->possibleDrags);
        if (log) log->AddTurn(card->properties.cardName);
        DropOnRow(board, *card, DropRules::StartingRow(card->properties.startingPosition));
        return true;
    }
    if (head->IsCommSelectAction()) {
        if (gm.possiblePicks.empty() || board.selectedCard) return false;
        CommunityCard* card = Pick(random, gm.possiblePicks);
        if (log) log->NoteFactionAction("CARD SELECT: " + card->properties.cardName);
        // The card's own button, as a click on it presses it: wherever the pointer is.
        if (card->possibleSelect)
            card->OnGenericButtonPressed();
        else
            card->OnClick();
        return true;
    }
    if (auto* rowChoice = dynamic_cast<SelectRow*>(head)) {
        // -1 is the value for no row picked yet.
        if (rowChoice->pickedRow != -1 || rowChoice->rowsToPick.empty()) return false;
        const int row = Pick(random, rowChoice->rowsToPick);
        if (log) log->NoteFactionAction("SELECT ROW: " + std::to_string(row));
        rowChoice->Select(row);
        return true;
    }
    if (auto* drag = dynamic_cast<CommDragConsequenceBase*>(head)) {
        if (drag->moveFinished) return false;
        // Given target rows are used only for an asymmetrical drag that lists some; otherwise the
        // target is worked out from the card's own row.
        const bool toRows = drag->assymmetrical && !drag->possiblePositions.empty();
        std::vector<CommunityCard*> movable;
        for (CommunityCard* c : drag->possibleDrags) {
            const int at = board.FindCurrentPosition(c);
            // A staging card has no row to move from: only a drag to given rows takes it.
            if (at < 0 || at > CardManager::kPlateau || (!toRows && (at == 0 || at == CardManager::kPlateau)))
                continue;
            movable.push_back(c);
        }
        if (movable.empty()) return false;
        CommunityCard* card = Pick(random, movable);
        const int at = board.FindCurrentPosition(card);
        // Without given rows the card moves towards row 0 by all its remaining movements. From row
        // 4 with 2 left it goes to row 2; from row 1 with 3 left the result of -2 is raised to 0.
        const int row = toRows ? std::clamp(Pick(random, drag->possiblePositions), 0, 6)
                               : std::max(0, at - drag->remainingMovements);
        if (log) {
            if (drag->assymmetrical)
                log->NoteFactionAction("DRAG_CONSEQUENCE: " + card->properties.cardName);
            else
                log->NoteDragConsequence(card->properties.cardName);
        }
        DropOnRow(board, *card, row);
        return true;
    }
    if (auto* dead = dynamic_cast<CommSelectAfterlife*>(head)) {
        if (dead->selectedCard || board.afterlifeCards.empty()) return false;
        dead->Select(Pick(random, board.afterlifeCards));
        return true;
    }
    // An action of another kind needs no input from here, and no delay is started for it.
    return false;
}
