/*
 * Turns one recorded step into its effect on the running match. CarryOutReplayStep wraps the step
 * in a short-lived StepCarrier, whose Run handles turn, timer, round, shuffle and deck steps and
 * hands the others to CardStep, FactionStep or InterfaceStep. The effect is an action queued in
 * GameManager's pendingActions, a move string given to MoveDispatcher, or an immediate change
 * through the hooks, the board or the match's fields. Where a branch checks recorded values, it
 * does so before it changes anything, so a refused step leaves the match as it was.
 */
#include "src/recording/ReplayStepActions.h"

#include <memory>

#include "engine/core/Log.h"
#include "src/actions/FactionFlowActions.h"
#include "src/actions/KillReviveActions.h"
#include "src/actions/LastingEffectActions.h"
#include "src/actions/MoveAndDrawActions.h"
#include "src/actions/MoveDispatcher.h"
#include "src/actions/MoveEncoders.h"
#include "src/actions/RoundEffectActions.h"
#include "src/actions/ShuffleSwapDupeActions.h"
#include "src/actions/StatusActions.h"
#include "src/actions/TurnActionHooks.h"
#include "src/actions/TurnActions.h"
#include "src/actions/EndMatchActions.h"
#include "src/match/CardHooks.h"
#include "src/match/CardManager.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCard.h"
#include "src/match/FactionCard.h"
#include "src/match/FactionHooks.h"
#include "src/match/FactionManager.h"
#include "src/match/GameManager.h"
#include "src/match/LastingEffectBase.h"
#include "src/match/MatchHooks.h"
#include "src/match/MatchHub.h"
#include "src/match/RoundEffectManager.h"
#include "src/match/TurnControl.h"

namespace kyx {

namespace {

// The highest row IsRow accepts by default, so rows 0 to 7 pass. The lasting-effect checks give 6
// instead, which shuts this row out.
constexpr int kStagingRow = 7;

// Without a hub no name counts as a player, so steps that must name one are refused.
bool IsPlayer(const std::string& name) {
    MatchHub* hub = MatchHub::Get();
    return hub && (name == hub->LocalPlayerName() || name == hub->OpponentName());
}

// A recorded text that goes into a move string must stay one field of it.
bool OneWireField(const std::string& text) {
    // A text such as "a/b" would be read as two fields and shift those after it.
    return text.find('/') == std::string::npos;
}

// Both ends are included: with highest 6, rows 0 and 6 pass while -1 and 7 fail.
bool IsRow(int row, int highest = kStagingRow) {
    return row >= 0 && row <= highest;
}

// Keeps references to the step and the player name, so it must not outlive either;
// CarryOutReplayStep uses it only as a temporary.
class StepCarrier {
  public:
    StepCarrier(const RecordMatchAction& step, const std::string& playerName, std::string* why)
        : step_(step), player_(playerName), why_(why) {}

    bool Run();

  private:
    // Returns false so that a branch can refuse and leave in one statement. A null why_ drops the
    // reason but not the refusal.
    bool Refuse(const std::string& reason) {
        if (why_) *why_ = reason;
        return false;
    }
    // True means the action is queued, not that it has run; its effect on the board comes later.
    bool Add(ActionPtr action) {
        GameManager* gm = GameManager::instance;
        if (!gm) return Refuse("no match is running");
        gm->pendingActions.push_back(std::move(action));
        return true;
    }
    // The card, faction and round-effect steps carry their data; one without it names nothing.
    const RecordCardData* Card() const { return step_.cardData ? &*step_.cardData : nullptr; }
    const RecordFactionCardData* Faction() const {
        return step_.factionCardData ? &*step_.factionCardData : nullptr;
    }
    // A move string the dispatcher carries out as the turn owner's.
    bool Dispatch(const std::string& wire) {
        // The answer is true whatever the dispatcher makes of the string, so the fields have to be
        // checked before this call.
        MoveDispatcher::handleActions(wire);
        return true;
    }
    bool CardStep();
    bool LastingRecolour(const RecordCardData& c);
    bool FactionStep();
    bool InterfaceStep();

    const RecordMatchAction& step_;
    const std::string& player_;
    std::string* why_;
};

bool StepCarrier::Run() {
    using A = RecordActionType;
    switch (step_.action) {
        // A turn start changes nothing here but still counts as carried out.
        case A::TurnStart:
            return true;
        case A::TurnEnd:
            return Add(std::make_shared<EndTurnAction>());
        case A::OvertimeStart:
            return Add(std::make_shared<StartOvertimeAction>());
        case A::MatchEnd:
            return Add(std::make_shared<EndMatchAction>());
        case A::TimerAction:
            // This order is accepted without effect, before its data is looked at.
            if (step_.timerOrder == LocalTimerOrder::StartBubbleTimer) return true;
            if (!OneWireField(step_.timerData)) return Refuse("a timer order whose data holds a \"/\"");
            Debug::Log("<color=blue>Executing " + std::to_string(static_cast<int>(step_.timerOrder)) +
                       " timer order</color>");
            // The order is sent under the local player's name, not player_, whichever side
            // recorded it.
            return Dispatch(
                MoveWire::LocalTimerOrderMove(HubLocalName(), step_.timerOrder, step_.timerData, ""));
        case A::ChangeRoundCheat: {
            const RecordCardData* card = Card();
            GameManager* gm = GameManager::instance;
            if (!card || !gm) return Refuse("a round change without its round");
            // For this kind the card's position field holds a round number. With a round limit of
            // 3, rounds 1 to 4 pass and 5 is refused, the same span DistributeSteps keeps for that
            // limit.
            if (card->position < 1 || card->position > gm->RoundLimit() + 1)
                return Refuse("round " + std::to_string(card->position) + " is not a round of the match");
            // Set at once rather than queued, so a following UIUpdateRound step already shows the
            // new round.
            gm->round = card->position;
            return true;
        }
        case A::CommShuffle:
        case A::CommShuffleEven: {
            const auto& rows = step_.shuffleRow;
            // The order of these tests matters: the list must be known to exist and hold an entry
            // before its first row is read.
            if (!step_.shuffleID || !rows || rows->empty() || !IsRow((*rows)[0]))
                return Refuse("a shuffle without its cards or row");
            if (step_.action == A::CommShuffle)
                return Add(std::make_shared<CardShuffleAction>(*step_.shuffleID, (*rows)[0]));
            // One row is enough for the plain shuffle, so the second is required only from here
            // on: {3} serves CommShuffle, while CommShuffleEven needs something like {3, 5}.
            if (rows->size() < 2 || !IsRow((*rows)[1]))
                return Refuse("an even shuffle without its second row");
            return Add(std::make_shared<EvenDealShuffleAction>(*step_.shuffleID, (*rows)[0], (*rows)[1]));
        }
        case A::FactOnTop: {
            const RecordFactionCardData* faction = Faction();
            if (!faction) return Refuse("a deck change without its card");
            if (!OneWireField(faction->cardID)) return Refuse("a deck change whose card name holds a \"/\"");
            return Dispatch(MoveWire::FactCardOnTop(player_, step_.playerTurn, faction->cardID));
        }
        default:
            break;
    }
    // These range tests rely on the declaration order of RecordActionType: a kind inserted between
    // CommDraw and CommDupe lands in CardStep, one between FactDraw and LECValue in FactionStep.
    // Kinds the switch above returns for never get here, even if their values lie inside a range.
    // What remains goes to InterfaceStep, which refuses numbers it doesn't know.
    if (step_.action >= A::CommDraw && step_.action <= A::CommDupe) return CardStep();
    if (step_.action >= A::FactDraw && step_.action <= A::LECValue) return FactionStep();
    return InterfaceStep();
}

// Handles the kinds that act on a community card. The position field is checked as a row in the
// branches that use it as one.
bool StepCarrier::CardStep() {
    using A = RecordActionType;
    const RecordCardData* card = Card();
    if (!card) return Refuse("a card step without its card");
    const RecordCardData& c = *card;
    switch (step_.action) {
        case A::CommDraw:
            // A plateau draw has no row, so it is handled before the row check and passes its
            // visibility where the other draw passes the row.
            if (c.drawToPlateau) return Add(std::make_shared<CommDrawAction>(c.plateauVisibility, c.cardID));
            if (!IsRow(c.position)) return Refuse("a draw into row " + std::to_string(c.position));
            return Add(std::make_shared<CommDrawAction>(c.position, c.cardID));
        case A::CommMove:
            // In a replay the move's number is the destination row.
            if (!IsRow(c.position)) return Refuse("a move to row " + std::to_string(c.position));
            // The same action serves both sides' moves; which side recorded the step plays no part
            // here.
            return Add(std::make_shared<OtherPlayerMovedCard>(c.cardID, c.position, EffectMode::Normal,
                                                              c.isLECAction, c.lecActionPosition));
        case A::CommFreeze:
            return Add(std::make_shared<CommFreezeAction>(c.cardID, c.fatherID, c.fatherOwner));
        case A::CommRevive:
            if (!IsRow(c.position)) return Refuse("a revival into row " + std::to_string(c.position));
            return Add(std::make_shared<CardReviveAction>(c.cardID, c.position));
        case A::CommKill:
            return Add(std::make_shared<CardKillAction>(c.cardID, static_cast<int>(c.killMode), c.position));
        case A::CommProtect:
            return Add(std::make_shared<CommProtectAction>(c.cardID, c.fatherID, c.fatherOwner));
        case A::CommColor:
            // The flag picks between two routes: LastingRecolour changes the card on the board at
            // once, while the ordinary colour change is queued.
            if (c.isLECAction) return LastingRecolour(c);
            return Add(std::make_shared<ChangeColorAction>(c.cardID, c.fatherID, c.fatherOwner, c.color));
        case A::CommValueAdd:
        case A::CommValueChange: {
            // Held through the common base type so that showAction is set in one place for both
            // kinds, before the action is queued.
            std::shared_ptr<CardValueAction> value;
            if (step_.action == A::CommValueAdd)
                value = std::make_shared<CommValueAddAction>(c.cardID, c.fatherID, c.fatherOwner, c.score);
            else
                value = std::make_shared<CommValueChangeAction>(c.cardID, c.fatherID, c.fatherOwner, c.score);
            value->showAction = c.showPointAction;
            return Add(value);
        }
        case A::CommSwap:
            if (!IsRow(c.position)) return Refuse("a swap at row " + std::to_string(c.position));
            // This swap uses only one board row, so it must leave before the swapPosition check,
            // which could otherwise refuse it over a value it doesn't need.
            if (c.swapWithAfterlife)
                return Add(std::make_shared<SwapWithAfterlifeAction>(c.cardID, c.fatherID, c.position));
            if (!IsRow(c.swapPosition)) return Refuse("a swap with row " + std::to_string(c.swapPosition));
            return Add(
                std::make_shared<SwapCommCardsAction>(c.cardID, c.fatherID, c.position, c.swapPosition));
        case A::CommDupe:
            if (!IsRow(c.position)) return Refuse("a duplicate into row " + std::to_string(c.position));
            return Add(std::make_shared<DupeCommCardAction>(c.cardID, c.position));
        default:
            return Refuse("not a card step");
    }
}

// A lasting effect's recolour is the card's own, as in the match: the ordinary colour change
// would run its animation and strip the card's lasting-effect value changes.
bool StepCarrier::LastingRecolour(const RecordCardData& c) {
    // The row comes from lecActionPosition, not from position as in the other card steps.
    const int row = c.lecActionPosition;
    if (!IsRow(row, 6)) return Refuse("a lasting-effect recolour on row " + std::to_string(row));
    FactionManager* fm = FactionManager::instance;
    // A missing manager, an unknown owner, a card without a placed copy and a card that is no
    // lasting effect all end as a null lasting, so the one refusal below covers them.
    FactionCard* father = fm && IsPlayer(c.fatherOwner) ? fm->PlacedCopy(c.fatherOwner, c.fatherID) : nullptr;
    LastingEffectBase* lasting = father ? father->AsLastingEffect() : nullptr;
    if (!lasting) return Refuse("a recolour by " + c.fatherID + ", no lasting effect of the match");
    CardManager* board = CardManager::instance;
    if (!board) return Refuse("no board");
    // Equal bounds limit the search to one row. The first card with the recorded ID is recoloured
    // and the search ends there.
    for (CommunityCard* target : board->GetCardsInRange(row, row)) {
        if (!target || target->cardID != c.cardID) continue;
        lasting->Recolour(*target, c.color);
        // The card's status is brought up to date before the score display is refreshed, so the
        // display doesn't work from the old state.
        target->statusManager.UpdateStatus();
        board->UpdateScoreUI();
        return true;
    }
    // Reached only when no card matched, so nothing has been changed yet.
    return Refuse("card " + c.cardID + " is not in row " + std::to_string(row));
}

// Handles faction cards, round effects and lasting effects. The faction manager may be null here;
// the branches that use it test for that themselves.
bool StepCarrier::FactionStep() {
    using A = RecordActionType;
    const RecordFactionCardData* faction = Faction();
    if (!faction) return Refuse("a faction step without its card");
    const RecordFactionCardData& f = *faction;
    FactionManager* fm = FactionManager::instance;
    // True only if each listed name is one of the two players. It takes pointers because an
    // initializer list of strings would copy them.
    auto players = [&](std::initializer_list<const std::string*> names) {
        for (const std::string* name : names)
            if (!IsPlayer(*name)) return false;
        return true;
    };
    switch (step_.action) {
        case A::FactDraw:
            if (!players({&f.cardOwner, &f.originalOwner})) return Refuse("a faction draw naming no player");
            return Add(std::make_shared<FactDrawAction>(f.cardOwner, f.originalOwner));
        case A::FactPlay: {
            // Both sides' plays show through the same action; an older record names no owner for
            // the other side's play, which is then the player on turn's.
            const std::string owner = f.cardOwner.empty() ? player_ : f.cardOwner;
            // The fallback owner goes through the same check, so a player_ unknown to the hub is
            // refused as well.
            if (!IsPlayer(owner)) return Refuse("a faction play owned by no player");
            return Add(std::make_shared<InsertFactionCardAction>(f.cardID, f.insertFromOpponent, owner));
        }
        case A::FactDiscard:
            MoveDispatcher::Hooks().HideFactionBubble(f.cardID, f.cardOwner);
            // The mode has to be read before the reset to Normal below; after it this test could
            // not succeed and the smoke container would stay.
            if (CardHooks::Get().CurrentEffectMode() == EffectMode::ThirdEyeEffect)
                MoveDispatcher::Hooks().DestroySmokeContainer();
            CardHooks::Get().SetEffectMode(EffectMode::Normal);
            return true;
        case A::FactRemoveFromHand:
            if (!players({&f.cardOwner})) return Refuse("a removal from no player's hand");
            return Add(std::make_shared<RemoveCardFromHandAction>(f.cardID, f.cardOwner));
        case A::FactSpawn:
            if (!players({&f.cardOwner})) return Refuse("a copy for no player");
            return Add(std::make_shared<SpawnFactionCardAction>(f.cardID, f.cardOwner));
        case A::REAdd:
            if (!players({&f.originalOwner, &f.cardOwner})) return Refuse("a round effect of no player");
            // The original owner comes first here, the reverse of FactDrawAction and
            // PlaceLECAction. Both are strings, so swapping them would still compile.
            return Add(
                std::make_shared<AddRoundEffectAction>(f.originalOwner, f.cardOwner, f.cardID, f.face));
        case A::REPlay:
            if (!players({&f.cardOwner})) return Refuse("a reveal of no player's round effect");
            return Add(std::make_shared<RoundEffectRevealAction>(f.cardOwner, f.cardID));
        case A::RERemove: {
            // The list name is judged first, so a bad one is refused even when no such card
            // stands.
            auto list = RoundEffectModeFromName(f.reModeList);
            if (!list) return Refuse("a round-effect removal from no list (\"" + f.reModeList + "\")");
            RoundEffectManager* rem = RoundEffectManager::instance;
            FactionCard* card =
                rem && IsPlayer(f.cardOwner) ? rem->StandingCopy(f.cardOwner, f.cardID) : nullptr;
            // An owner who is no player also ends here and counts as carried out, where most
            // faction steps would refuse.
            if (!card || !card->IsRoundEffectCard()) return true;  // nothing of that card stands
            // The bubble disappears at once, while the removal waits its turn in the queue.
            FactionHooks::Get().HideFactionBubble(*card);
            return Add(std::make_shared<RemoveRECAction>(*card, *list, f.reRound));
        }
        case A::REDestroy:
            if (!players({&f.cardOwner})) return Refuse("a round-effect destruction of no player");
            // Not finding the card only skips hiding its bubble; the destruction is queued either
            // way.
            if (FactionCard* card = fm ? fm->GetFactionCardByID(f.cardOwner, f.cardID) : nullptr)
                FactionHooks::Get().HideFactionBubble(*card);
            return Add(std::make_shared<DestroyRECAction>(f.cardID, f.cardOwner));
        case A::RENextCard: {
            auto list = RoundEffectModeFromName(f.reModeList);
            if (!list) return Refuse("a next-card fetch for no list (\"" + f.reModeList + "\")");
            return Add(std::make_shared<GetNextActionFactionCardAction>(f.cardToGetRarity, *list,
                                                                        f.getCardFromOppHand));
        }
        case A::LECPlay:
            if (!players({&f.cardOwner, &f.originalOwner})) return Refuse("a lasting effect of no player");
            // Rows 0 to 6 only: a lasting effect can't be placed on the staging row.
            if (!IsRow(f.lecRow, 6)) return Refuse("a lasting effect on row " + std::to_string(f.lecRow));
            return Add(std::make_shared<PlaceLECAction>(f.cardID, f.lecRow, f.cardOwner, f.originalOwner));
        case A::LECDiscard:
            if (!players({&f.cardOwner})) return Refuse("a lasting-effect removal of no player");
            return Add(std::make_shared<RemoveLECAction>(f.cardID, f.cardOwner));
        case A::LECValue: {
            const RecordCardData* card = Card();
            CardManager* board = CardManager::instance;
            // Without a card, a board or a valid row the step has no effect and still succeeds.
            if (!card || !board || !IsRow(card->position)) return true;
            for (CommunityCard* target : board->GetCardsInRange(card->position, card->position)) {
                if (!target || target->cardID != card->cardID) continue;
                // The father may stay null; the value change is then added without a source card.
                FactionCard* father =
                    fm && IsPlayer(f.cardOwner) ? fm->PlacedCopy(f.cardOwner, f.cardID) : nullptr;
                target->statusManager.Add<AddToValueStatus>(father, static_cast<float>(card->score));
                target->statusManager.UpdateStatus();
                board->UpdateScoreUI();
                // Only the first matching card gets the value. Finding none is accepted too,
                // unlike in LastingRecolour, which refuses.
                break;
            }
            return true;
        }
        default:
            return Refuse("not a faction step");
    }
}

// Display steps take effect immediately and queue nothing. Those that need the match skip their
// effect when there is none, and still succeed.
bool StepCarrier::InterfaceStep() {
    using A = RecordActionType;
    GameManager* gm = GameManager::instance;
    switch (step_.action) {
        case A::UIFactPlay:
            MatchHooks::Get().ShowTurnBanner("loc_txt_recordplay_factionplay", player_);
            return true;
        case A::UIUpdateRound:
            // Shows the round the match is in, not the round recorded with the step.
            if (gm) MatchHooks::Get().UpdateRoundDisplay(gm->round);
            return true;
        case A::UIStartPhase:
        case A::UIActivatePhase:
            // Both phase kinds lead to the same display; the flag is true for steps of turn 1.
            TurnActionHooks::Get().StartPhaseDisplay(step_.phase, step_.playerTurn == 1);
            return true;
        case A::UIUpdateDraw:
            // Checked before the match is looked at, so a short list is refused even with no match
            // running. Entries after the third are ignored.
            if (!step_.draws || step_.draws->size() < 3)
                return Refuse("a draw counter step without its three counters");
            if (gm && gm->turnControl) {
                // The recorded counters overwrite the match's own instead of being added to them.
                gm->turnControl->draws0 = (*step_.draws)[0];
                gm->turnControl->draws1 = (*step_.draws)[1];
                gm->turnControl->draws2 = (*step_.draws)[2];
            }
            return true;
        case A::UIMessage: {
            const RecordFactionCardData* faction = Faction();
            if (!faction) return Refuse("a message without its text");
            // The message travels in cardID, and cardOwner only picks the side: any name but the
            // local player's shows it as the opponent's.
            if (faction->cardOwner == HubLocalName())
                MatchHooks::Get().ShowLocalMessage(faction->cardID);
            else
                MoveDispatcher::Hooks().ShowOpponentMessage(faction->cardID);
            return true;
        }
        default:
            return Refuse("an unknown step kind " + std::to_string(static_cast<int>(step_.action)));
    }
}

}  // namespace

// On success why is left untouched, so its text means something only after a false result.
bool CarryOutReplayStep(const RecordMatchAction& step, const std::string& playerName, std::string* why) {
    return StepCarrier(step, playerName, why).Run();
}

}  // namespace kyx
