#pragma once
// The timer orders of the match clocks: a request sends one order, and the action built from its
// echo carries it out on both clients, the sender's included. Both live on the timer-order
// queue, every entry of which is ticked on every tick.

#include <span>
#include <string>
#include <vector>

#include "src/match/KyXAction.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> TimerOrderMoveTypes();

class RequestLocalTimerOrder : public KyXRequest {
  public:
    RequestLocalTimerOrder(LocalTimerOrder order, std::string data, std::string cardID = "");
    std::string TypeName() const override { return "RequestLocalTimerOrder"; }

    LocalTimerOrder order;
    std::string data;
    std::string cardID;

  protected:
    std::string BuildWireString() override;
    // Against the computer or in a friend match nothing goes out.
    bool ShouldSend() override;
};

class LocalTimerOrderAction : public KyXAction {
  public:
    LocalTimerOrderAction(LocalTimerOrder order, std::vector<std::string> data, std::string senderName);
    void CustomUpdate() override;
    std::string TypeName() const override { return "LocalTimerOrderAction"; }

    LocalTimerOrder order;
    std::vector<std::string> data;
    size_t dataSize;
    std::string senderName;

  private:
    void CarryOut();
    bool HasData(size_t elements) const;
    void InvalidData() const;
    bool FromLocalPlayer() const;
};

// The clocks' makers.
void RegisterTimerOrderFactories();
