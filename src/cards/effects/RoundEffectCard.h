#pragma once
// Base of the round-effect cards: faction cards that, once played, lie on the table beside their
// owner's side and act at booked moments of later rounds. The faction phase is the shared step
// machine (CardScript): the card lays itself on the table (Place) and books its moments (Book).
// At a booked moment the round-effect manager ticks the card's RECUpdate, which runs the card's
// moment list for that moment and round:
//   lead   - on the client of the card's current owner: the list's first tick sets its counter,
//            a busy list ticks its head (choices harvested as in the faction phase), an empty
//            list runs the stage named by the counter; a spent counter ends the list by release
//            (the card stays on the table) or destroy (it leaves the table, its statuses end);
//   replay - on the other client: the first tick marks the list, later ticks tick the echoed
//            actions; it never sends anything.
// Moment names are in this client's view: the owner books TurnSt1 for its own turn start, which
// the other client holds as TurnSt2.

#include <array>
#include <functional>
#include <string>

#include "src/cards/faction/CardScript.h"
#include "src/match/RoundEffectMode.h"

// One moment list of a card: the moment's queue and its counter.
class ListOfActions {
  public:
    ActionList actions;
    int stuffLeft = 0;
    bool inProcess = false;
    bool skippedAction = false;

    // Release: the card leaves this moment's pending list and stays on the table.
    void FinishActions(FactionCard& fatherCard, RoundEffectMode REModeList);
    // Destroy: the card leaves the table and every pending list.
    void FinishActionsAndRemoveREC(FactionCard& fatherCard, RoundEffectMode REModeList);
};

// The card's moment lists: one per moment name and round (rounds clamp to 1..8), and one GameEnd.
class ActionsLists {
  public:
    static constexpr int kRounds = 20;
    // None (logged) for a name that is no moment list; exact and case-sensitive.
    ListOfActions* GetListByNameAndRound(std::string_view nameOfTheList, int round);
    ListOfActions* Get(RoundEffectMode mode, int round);
    // The list is one of those of that name, in any round.
    bool IsOf(const ListOfActions* list, RoundEffectMode mode) const;

  private:
    std::array<std::array<ListOfActions, kRounds>, 30> lists_{};
    ListOfActions gameEnd_;
};

class RoundEffectCard : public CardScript {
  public:
    RoundEffectCard();

    int roundNumber = 0;
    ActionsLists actionsLists;
    ListOfActions* currentList = nullptr;
    bool disableTimer = false;

    bool IsRoundEffectCard() const override { return true; }
    bool PlayedFaceDown() const override { return facePlayed == Face::down; }
    void ApplySettings(const std::string& settingsJson) override;
    ActionList* ActionListFor(RoundEffectMode mode, int round) override;
    void MarkListSkipped(RoundEffectMode mode, int round) override;

    // Points currentList at the list of the manager's mode and the current round.
    void UpdateCurrentList();
    // One tick of the current moment: the card's MomentTick on its moment list.
    void RECUpdate() override;
    void ActivateTimerBubble() override;
    bool BubbleTimerDisabled() const override { return disableTimer; }
    void RemoveActionFromList(const KyXAction* action, std::string_view nameOfList, int round);
    void AddActionToTopList(ActionPtr action);

    // The pointer on a card lying on the table: a click locks its owner's round-effect viewer (a
    // second click closes it), resting on it opens the viewer in hover mode.
    void OnClick() override;
    void PointerHover() override;
    // Leaving the card closes a viewer it opened in hover mode.
    void OnPointerExit(kyx::PointerEventData& event) override;
    void MouseTouchUp();
    // The viewer of the table list that holds the card: 1 the local player's, 2 the opponent's, 0 none.
    int TableViewer() const;

    // The moment hooks, all empty here.
    void OnMomentHook(RoundEffectHook hook) override;
    virtual void RoundCustomUpdate() {}
    virtual void EndGameAction() {}
    virtual void OnOpponentStartTurn() {}
    virtual void OnOwnerStartTurn() {}
    virtual void OnOpponentEndMovePhase() {}
    virtual void OnOwnerEndMovePhase() {}
    virtual void OnOpponentEndFactionPlay() {}
    virtual void OnOwnerEndFactionPlay() {}
    virtual void OnOwnerEndTurn() {}
    virtual void OnOpponentEndTurn() {}

  protected:
    // The card's work at the moment; by default the head of the moment list is ticked.
    virtual void MomentTick() { TickBusyList(); }
    // The default faction phase: laid on the table, then finished.
    bool Step(int stage) override;

    // Lays the card on the table (face as played) on both clients.
    void Place();
    // Books the card for a moment of a round (every round from it to the limit when all).
    void Book(RoundEffectMode list, int round, bool allFollowingRounds = false);
    // Turns the card face up and announces it on both clients.
    void Reveal();
    static int CurrentRound();
    static RoundEffectMode CurrentMode();
    // The round of the opponent's next turn: the next one when the opponent opens every round.
    static int OpponentsNextRound();
    // The board requests of the round-effect cards: protections and freezes have the card as
    // father (they end when it is destroyed); value and colour changes have none and stay.
    void Protect(CommunityCard* card);
    void Freeze(CommunityCard* card);
    void AddValue(CommunityCard* card, int amount);
    void SetValue(CommunityCard* card, int value);
    void Recolour(CommunityCard* card, CardColors colour);
    void Kill(CommunityCard* card);
    // The card's current owner is this client's player (it leads) or the other (it replays).
    bool LeadsHere() const;
    bool ReplaysHere() const;
    bool CurrentListIs(RoundEffectMode mode) const { return actionsLists.IsOf(currentList, mode); }

    // One tick of a lead branch: stage(list) runs on an empty list while the counter is above 0
    // and answers whether the counter counts down; a spent counter releases or destroys.
    enum class ListEnd { Release, Destroy };
    void LeadTick(int stages, ListEnd end, const std::function<bool(ListOfActions&)>& stage = {});
    // One tick of a replay branch.
    void ReplayTick();
};
