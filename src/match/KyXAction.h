#pragma once
// Base of every step on a match queue. The owner of a list ticks its head once per fixed tick;
// the head stays until it removes itself (RemoveActionFromList). The timer-order queue is the one
// list whose owner ticks every entry.

#include <memory>
#include <string>
#include <vector>

#include "src/match/MatchTypes.h"
#include "src/match/RoundEffectMode.h"
#include "src/match/ServerEchoes.h"

class AIAction;
class CommunityCard;
class KyXAction;

// Lists share their actions with whoever is ticking one, so an action that removes itself
// during its own tick stays alive until that tick returns.
using ActionPtr = std::shared_ptr<KyXAction>;
using ActionList = std::vector<ActionPtr>;
// The automatic steps of lasting effects (src/match/LastingEffectBase.h).
using AIActionPtr = std::shared_ptr<AIAction>;
using AIActionList = std::vector<AIActionPtr>;

class KyXAction {
  public:
    KyXAction() = default;
    virtual ~KyXAction() = default;

    ActionOrigins origin = ActionOrigins::gameManager;
    RoundEffectMode originREList = RoundEffectMode::None;
    bool inProcess = false;
    bool playerControlled = false;
    int processTicks = 0;
    bool originAssigned = false;

    virtual void CustomUpdate() {}
    virtual void CustomRealUpdate() {}
    virtual void RemoveActionFromList();

    // Fixes origin and originREList once, from the list that holds the action at its first tick.
    void AssignOrigin();
    void MakeSkippable();
    bool Skippable() const { return skippable_; }
    void SetSkippable(bool on) { skippable_ = on; }

    // Type tests the loop and the board make; the action families answer for themselves.
    virtual bool IsGMAction() const { return false; }  // the hand-back step of a faction card
    // The hand-back step is over: the card's script gets the tick again and the step leaves.
    virtual void FinishHandBack() {}
    virtual bool IsShowAction() const { return false; }
    virtual bool IsHighlightUIAction() const { return false; }
    virtual bool IsDragAction() const { return false; }
    virtual bool IsCommDrag() const { return false; }  // exactly the community drag step
    virtual bool IsTurnOrderPickAction() const { return false; }
    virtual bool IsFactPlayAction() const { return false; }    // the turn's faction-play step
    virtual bool IsCommSelectAction() const { return false; }  // a pick among community cards
    virtual bool IsDragAndCanDrag(const CommunityCard*) const { return false; }
    // A move check's own automatic steps (a lasting effect's removal); none for other actions.
    virtual AIActionList* MoveCheckSteps() { return nullptr; }
    virtual std::string TypeName() const { return "KyXAction"; }

  private:
    bool skippable_ = false;
};

// Removes action from list; nothing when the list does not hold it.
void RemoveFromActionList(ActionList& list, const KyXAction* action);

// The head of a step that runs a list of its own: its first tick only starts it (started is set),
// every later tick ticks the list's head while there is one, and drops that head once over says
// so (for actions that do not leave the list by themselves). True when the step's own work is due.
bool OwnWorkDue(bool& started, ActionList& own, bool (*over)(const KyXAction&) = nullptr);

// An animated step counting its remaining time in processTicks: the first tick only sets it up
// (Setup gives the budget); every later tick first lowers the counter by one, then runs the step
// keyed by the lowered value; the step at 0 is the last, after which the action removes itself.
// Card scripts that watch another action's counter rely on this order.
class AnimatedAction : public KyXAction {
  public:
    void CustomUpdate() override;

  protected:
    // Returns the tick budget.
    virtual int Setup() = 0;
    virtual void Step(int ticksLeft) = 0;
};

// A request sends one move string and waits at the head of its list for the echo of that string.
class KyXRequest : public KyXAction {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "KyXRequest"; }

  protected:
    // The wire string of the move, built at the first tick.
    virtual std::string BuildWireString() = 0;
    // Requests that find nothing to send answer false and leave at once.
    virtual bool ShouldSend() { return true; }

  private:
    ServerEchoes::Ticket ticket_ = 0;
    bool sent_ = false;
};
