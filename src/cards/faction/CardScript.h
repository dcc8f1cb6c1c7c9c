#pragma once
// The step machine every player script shares. Once per tick while its card is the first pending
// faction card:
//   start tick  - highlights off, no selected card, inProcess set, then StartTick (snapshots);
//   busy        - the answered choice at the head is harvested (its continuation appends the
//                 requests of the move), then the head is ticked once;
//   next step   - with the list empty, highlights off and NextStep: in the countdown form a
//                 counter at 0 or less finishes, else it is lowered and Step appends at most one
//                 action; in the stage form Step(counter) runs that stage (false: no such stage,
//                 finish) and the counter is lowered after it;
//   finish      - the move-triggered check on the match queue and the removal request on the
//                 card's own list; the list stays busy until the removal echo takes the card out.
// A step whose candidates are empty appends nothing: it is lost and its count spent.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "src/match/Card.h"
#include "src/match/CardFilter.h"
#include "src/match/FactionCard.h"

class CommunityCard;
class SelectFromHand;

class CardScript : public FactionCard {
  public:
    void CustomUpdate() override;
    // The computer's version, for a card that has one: DecideForComputer decides everything at
    // once from the board, appending local steps and requests; the list is then worked off and
    // the card leaves the pending cards by itself. Other cards end at once (the base).
    void CustomAIUpdate() override;
    // The computer's board searches rate values between -99 and 99: its highest card is never
    // below -99 and its lowest never 100 or more; of equal values the first in scan order wins.
    static CommunityCard* RatedHighest(CardFilter filter) {
        return filter.Value(Compare::GreaterOrEqual, -99).FirstHighest();
    }
    static CommunityCard* RatedLowest(CardFilter filter) {
        return filter.Value(Compare::Less, 100).FirstLowest();
    }

  protected:
    enum class StepForm { Countdown, Stages };
    StepForm form = StepForm::Countdown;
    // The step counter ("actionsLeft"): how many steps (countdown) or which stage comes next.
    int stepCounter = 0;

    // Extra work of the start tick (snapshots); appends nothing unless the card says so.
    virtual void StartTick() {}
    // One step; see the forms above.
    virtual bool Step(int /*counter*/) { return false; }
    // The list is empty: by default the step counter's form decides.
    virtual void NextStep();
    // After the head was ticked in a busy step.
    virtual void AfterHeadTick() {}

    void Append(ActionPtr action);
    // The choices: each continuation runs when the player has answered, and appends the move.
    void PickCard(std::vector<CommunityCard*> candidates, const std::string& prompt, bool skippable,
                  std::function<void(CommunityCard&)> then);
    void PickAfterlifeCard(const std::string& prompt, std::function<void(CommunityCard&)> then);
    // The same choice without the excluded cards (nothing is offered when no other card is there).
    void PickAfterlifeCard(const std::string& prompt, std::vector<CommunityCard*> excluded,
                           std::function<void(CommunityCard&)> then);
    void PickRow(std::vector<int> rows, std::function<void(int)> then);
    void PickFromHand(const std::string& handOwner, std::vector<std::string> ids, const std::string& prompt,
                      std::function<void(FactionCard&)> then);
    // A hand offer whose continuation may turn the pick down (false): the answer is cleared and
    // the offer stays open for another pick. Answers the offer; none (nothing appended) when no
    // card is pickable.
    std::shared_ptr<SelectFromHand> OfferFromHand(const std::string& handOwner, std::vector<std::string> ids,
                                                  const std::string& prompt,
                                                  std::function<bool(FactionCard&)> then);
    // A fresh copy of a catalogue card for owner; `then` gets the copy once the spawn has made it.
    // A spawn that makes none calls nothing.
    void Spawn(const std::string& cardID, const std::string& owner, std::function<void(FactionCard&)> then);
    // Drags: move form (rows > 0 towards row 0) and target form.
    void DragByRows(std::vector<CommunityCard*> candidates, int rows, bool eitherWay, bool oneCard,
                    bool skippable);
    void DragToRows(std::vector<CommunityCard*> candidates, std::vector<int> rows, bool skippable);
    // The same choices, offered only when there is a candidate (else the step is lost).
    void OfferDrag(std::vector<CommunityCard*> candidates, std::vector<int> rows, bool skippable);
    void OfferPick(std::vector<CommunityCard*> candidates, const std::string& prompt, bool skippable,
                   std::function<void(CommunityCard&)> then);
    // A shuffle of the cards back into row, both clients showing the same order; `then` gets the
    // shuffled cards at the shuffle's reading point (its counter at 245). A shuffle that never
    // runs (its cards gone) calls nothing, so the stages that need its pick are lost.
    void ShufflePick(const std::vector<CommunityCard*>& cards, int row,
                     std::function<void(const std::vector<CommunityCard*>&)> then);
    // The candidates the named filter lets through on the board.
    static std::vector<CommunityCard*> Candidates(const CardFilter& filter) { return filter.OnBoard(); }
    static std::vector<CommunityCard*> MovableIn(std::vector<int> rows) {
        return Candidates(CardFilter().InRows(std::move(rows)).Movable());
    }
    static std::vector<CommunityCard*> UnprotectedIn(std::vector<int> rows) {
        return Candidates(CardFilter().InRows(std::move(rows)).Unprotected());
    }
    // The board requests most cards share. A revive of no card appends nothing.
    void Revive(CommunityCard* card, int row);
    void Draw(int row, const std::string& cardID = "null");
    // The top card into row. Past the end of the deck there is no card: nothing is sent (false).
    bool DrawTopCard(int row);
    // The top card, face up for both players, to the staging area; nothing past the end of the
    // deck (false).
    bool DrawToStaging();
    // The card, face down, on top of the community deck, from wherever it lies.
    void PlaceOnTopOfDeck(const CommunityCard* card);
    // The staging card dragged to one of rows; nothing when the staging area is empty.
    void DragStagingCard(std::vector<int> rows);
    // A board effect shown on both clients while the card runs (the smoke of mode 3): here at
    // once, and on the peer through a message that needs no echo.
    void BeginBoardEffect(EffectMode mode);
    void EndBoardEffect(EffectMode mode);

    static CommunityCard* StagingCard();
    // Every card of the staging area, in its order.
    static std::vector<CommunityCard*> StagingCards();
    // Community deck card i from the top (0 is drawn first); none past the end of the deck.
    static CommunityCard* DeckCard(size_t i);
    // The deck's first count cards, top first; fewer past the end of the deck.
    static std::vector<CommunityCard*> LookAhead(size_t count);
    // A repeating drag stage's list: the cards that have left the row they were found in go.
    static void KeepOnlyIn(std::vector<CommunityCard*>& cards, int row);
    static bool AfterlifeEmpty();
    static size_t AfterlifeCount();
    // Picked on the owner's client by the match's seeded source; the revive carries its id.
    static CommunityCard* RandomAfterlifeCard();
    static void ClearHighlights();
    // The card's row: 0 to 6, 7 in the staging area, -1 on none.
    static int RowOf(const CommunityCard* card);
    static bool IsMovable(const CommunityCard& card);
    // The cards with the rows they are in now, for telling later which of them moved.
    static std::vector<CardAndPosition> PositionSnapshot(const std::vector<CommunityCard*>& cards);
    static bool HasMoved(const CardAndPosition& recorded) {
        return RowOf(recorded.card) != recorded.position;
    }

    // The computer's version (see CustomAIUpdate).
    virtual bool HasComputerVersion() const { return false; }
    virtual void DecideForComputer() {}
    virtual void BeforeLeavingComputerPlay() {}
    // Leaves the pending cards and runs the base computer step.
    void LeaveComputerPlay();
    // The computer's own steps: a move by rows (positive towards row 6) made on this client, or
    // through the server; a draw of the top card into a row, and a revive, on this client.
    void MoveForComputer(CommunityCard* card, int score, int movement);
    void RequestMoveForComputer(CommunityCard* card, int score, int movement);
    void DrawForComputer(int row);
    void ReviveForComputer(const CommunityCard* card, int row);

    // Closes the play once.
    void Finish();
    bool Finishing() const { return finishing_; }

    // The list the steps append to and the choices are read from: the card's faction list, or
    // another list of the card's own (a round-effect card's moment list) while it runs that one.
    ActionList& ScriptList() { return scriptList_ ? *scriptList_ : actions; }
    void WorkOn(ActionList* list) { scriptList_ = list; }
    // A busy list: the answered choice at the head is harvested, then the head is ticked once.
    void TickBusyList();
    // The list has emptied: its choices are gone.
    void ForgetChoices();

  private:
    struct Choice {
        const KyXAction* action;
        std::function<bool()> answered;
        std::function<void()> harvest;
        bool reopens = false;  // a harvest that cleared the answer leaves the choice open
    };
    void AddChoice(const ActionPtr& action, std::function<bool()> answered, std::function<void()> harvest,
                   bool reopens = false);
    void Harvest();
    void ReadShuffle();
    void ReadSpawn();

    std::vector<Choice> choices_;
    std::function<void(const std::vector<CommunityCard*>&)> shuffleRead_;
    std::function<void(FactionCard&)> spawnRead_;
    bool finishing_ = false;
    ActionList* scriptList_ = nullptr;
};
