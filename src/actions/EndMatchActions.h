#pragma once
// The end of a match (by score after the game-end round, or by a time bank running out) and the
// game-end order: who plays the game-end interruptions first.

#include <string>
#include <string_view>

#include "src/match/KyXAction.h"
#include "src/match/MatchTypes.h"

// "Victory", "TimeDefeat", ...: the value's name.
std::string_view GameResultName(GameResults result);

class EndMatchRequest : public KyXRequest {
  public:
    std::string TypeName() const override { return "EndMatchRequest"; }

  protected:
    std::string BuildWireString() override;
};

// After 50 ticks compares the two sides' rows and finishes the match, once the game-end round is
// over. Earlier (a surrender, an early string) it decides nothing and reports no result.
class EndMatchAction : public KyXAction {
  public:
    void CustomUpdate() override;
    std::string TypeName() const override { return "EndMatchAction"; }
    // The result it decided, or none.
    bool decided = false;

  private:
    void Decide();
};

// A time bank ran out: TimeVictory or TimeDefeat. Construction clears the match queue, the
// round-effect mode and the pending faction cards; the creator then appends the action.
class EndMatchTimeAction : public KyXAction {
  public:
    explicit EndMatchTimeAction(GameResults result);
    GameResults result;
    void CustomUpdate() override;
    std::string TypeName() const override { return "EndMatchTimeAction"; }
};

class SelectEOGOrderRequest : public KyXRequest {
  public:
    explicit SelectEOGOrderRequest(std::string whoSelects) : whoSelects(std::move(whoSelects)) {}
    std::string whoSelects;
    void CustomUpdate() override;
    std::string TypeName() const override { return "SelectEOGOrderRequest"; }

  protected:
    std::string BuildWireString() override;

  private:
    bool local_ = false;
};

// On the chooser's client: the picker is open for 750 ticks, then the order is drawn.
class SelectEOGOrderAction : public KyXAction {
  public:
    static constexpr int kTicks = 750;
    float timeLeftNormalized = 1;
    bool alreadySelected = false;
    void CustomUpdate() override;
    // The chooser's answer: the local or the opponent's name.
    void SelectOrder(const std::string& whoGoesFirst);
    std::string TypeName() const override { return "SelectEOGOrderAction"; }
};

class SelectedEOGOrderRequest : public KyXRequest {
  public:
    explicit SelectedEOGOrderRequest(std::string whoGoesFirst) : whoGoesFirst(std::move(whoGoesFirst)) {}
    std::string whoGoesFirst;
    std::string TypeName() const override { return "SelectedEOGOrderRequest"; }

  protected:
    std::string BuildWireString() override;
};

class SelectedEOGOrderAction : public KyXAction {
  public:
    explicit SelectedEOGOrderAction(std::string whoGoesFirst) : whoGoesFirst(std::move(whoGoesFirst)) {}
    std::string whoGoesFirst;
    void CustomUpdate() override;
    std::string TypeName() const override { return "SelectedEOGOrderAction"; }
};
