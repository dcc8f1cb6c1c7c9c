#pragma once
// Actions that move a match from one turn, phase or stage to the next and pace the queues. They
// live on the match queue unless said otherwise; requests send one move string and wait for its
// echo.

#include <string>

#include "src/match/KyXAction.h"

// A request that may go out under the computer's name. The dispatcher completes only echoes of
// strings sent under the local name, so a string sent for the computer does not wait for its
// echo: the action it makes arrives on the match queue behind it.
class TurnRequest : public KyXRequest {
  public:
    void CustomUpdate() override;

  protected:
    // The name the string goes out under.
    virtual std::string Sender() const;

  private:
    bool sentForOther_ = false;
};

class EndTurnRequest : public TurnRequest {
  public:
    std::string TypeName() const override { return "EndTurnRequest"; }

  protected:
    std::string Sender() const override;
    std::string BuildWireString() override;
};

class EndTurnAction : public KyXAction {
  public:
    EndTurnAction() { playerControlled = false; }
    void CustomUpdate() override;
    std::string TypeName() const override { return "EndTurnAction"; }

  private:
    void PassTurn();
};

class StartOvertimeRequest : public KyXRequest {
  public:
    std::string TypeName() const override { return "StartOvertimeRequest"; }

  protected:
    std::string BuildWireString() override;
};

class StartOvertimeAction : public KyXAction {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "StartOvertimeAction"; }
};

// The round-0 leader's choice of who plays first. The picker window ends it early through
// GameManager::PickTurnOrder; its own time-out makes the same choice by chance and sends it.
class TurnOrderPickAction : public KyXAction {
  public:
    static constexpr int kTicks = 1850;
    TurnOrderPickAction() {
        processTicks = initialProcessTicks = kTicks;
        playerControlled = true;
    }
    int initialProcessTicks;
    bool IsTurnOrderPickAction() const override { return true; }
    void CustomUpdate() override;
    std::string TypeName() const override { return "TurnOrderPickAction"; }
};

class SelectedTurnOrderRequest : public TurnRequest {
  public:
    // sender empty: the local player; the computer's choice goes out under its own name.
    explicit SelectedTurnOrderRequest(std::string firstPlayerName, std::string sender = {})
        : firstPlayerName(std::move(firstPlayerName)), sender_(std::move(sender)) {}
    std::string firstPlayerName;
    std::string TypeName() const override { return "SelectedTurnOrderRequest"; }

  protected:
    std::string Sender() const override;
    std::string BuildWireString() override;

  private:
    std::string sender_;
};

class SelectedTurnOrderAction : public KyXAction {
  public:
    explicit SelectedTurnOrderAction(std::string firstPlayerName)
        : firstPlayerName(std::move(firstPlayerName)) {}
    std::string firstPlayerName;
    void CustomUpdate() override;
    std::string TypeName() const override { return "SelectedTurnOrderAction"; }
};

// On the client that lost the leader draw: waits until the other player's choice has arrived.
class GenericWaitForOtherPlayer : public KyXAction {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "GenericWaitForOtherPlayer"; }
};

class WaitForOpponentReady : public KyXAction {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "WaitForOpponentReady"; }
};

// The opening redraw; the redraw panel removes it (Finish) when its closing animation ends.
class RedrawAction : public KyXAction {
  public:
    RedrawAction() {
        processTicks = 1850;
        playerControlled = true;
    }
    bool alreadyRedrawn = false;
    int alreadyRedrawnCounter = 50;
    void CustomUpdate() override;
    void Finish() { RemoveActionFromList(); }
    std::string TypeName() const override { return "RedrawAction"; }
};

class PhaseStartUIRequest : public KyXRequest {
  public:
    explicit PhaseStartUIRequest(int phase) : phase(phase) {}
    int phase;
    void CustomUpdate() override;
    std::string TypeName() const override { return "PhaseStartUIRequest"; }

  protected:
    std::string BuildWireString() override;
};

class PhaseStartUIAction : public KyXAction {
  public:
    PhaseStartUIAction(int phase, bool self) : phase(phase), self(self) {}
    int phase;
    bool self;  // the announcement is for the local player
    void CustomUpdate() override;
    std::string TypeName() const override { return "PhaseStartUIAction"; }
};

// Holds the head for delay + 1 ticks (2 for a delay of 0 or less).
class DelayAction : public KyXAction {
  public:
    explicit DelayAction(int delay) : delay(delay) {}
    int delay;
    void CustomUpdate() override;
    std::string TypeName() const override { return "DelayAction"; }
};

// Hand-back step of a faction card: while it waits in process, the match queue runs (a faction
// draw) before the card's script resumes.
class GMAction : public KyXAction {
  public:
    bool finishedPick = false;
    bool IsGMAction() const override { return true; }
    void FinishHandBack() override {
        finishedPick = true;
        inProcess = false;
    }
    void CustomUpdate() override;
    // Called by the faction manager once a faction card has been played.
    void Finish(const std::string& lastPlayedCardName);
    void FinishPick() { finishedPick = true; }
    std::string TypeName() const override { return "GMAction"; }
};

class EndMoveDetectRequest : public TurnRequest {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "EndMoveDetectRequest"; }

  protected:
    std::string Sender() const override;
    std::string BuildWireString() override;
};

class EndMoveDetectAction : public KyXAction {
  public:
    explicit EndMoveDetectAction(std::string turnOwnerName) : turnOwnerName(std::move(turnOwnerName)) {}
    std::string turnOwnerName;
    void CustomUpdate() override;
    std::string TypeName() const override { return "EndMoveDetectAction"; }
};
