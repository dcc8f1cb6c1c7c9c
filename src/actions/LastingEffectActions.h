#pragma once
// The moves around lasting-effect cards: the placement into a row slot, the removal by request,
// and the two checks that let the placed cards react after moves and after draws. The
// reactions themselves send nothing; only placements, removals and the checks travel.

#include <string>

#include "src/match/KyXAction.h"

class CommunityCard;
class LastingEffectBase;

// Asks both clients to place a lasting-effect card of a hand into the slot of a row (1, 2, 4, 5).
class PlaceLastingEffectRequest : public KyXRequest {
  public:
    PlaceLastingEffectRequest(std::string cardID, int row, bool fromOpponentHand);
    std::string lastingEffectCardID;
    int rowToPlaceLEC = -1;
    bool fromOpponentHand = false;
    std::string handOwnerName;  // named when the request is sent
    std::string TypeName() const override { return "PlaceLastingEffectRequest"; }

  protected:
    std::string BuildWireString() override;
};

// The placement on both clients: out of the hand, into the placed cards on the first tick,
// into its slot on the second (followed by the slot draw and a move check). A card that acts
// on the slot instead of staying goes to its owner's discard and acts from there for 220 ticks.
class PlaceLECAction : public KyXAction {
  public:
    PlaceLECAction(std::string cardID, int row, std::string ownerName, std::string handOwnerName);
    std::string cardID;
    int row = -1;
    std::string ownerName, handOwnerName;
    LastingEffectBase* factionPlayed = nullptr;
    std::string TypeName() const override { return "PlaceLECAction"; }
    void CustomUpdate() override;

    static constexpr int kActingTicks = 220;

  private:
    bool Begin();
    bool Stays() const;
};

// The shared timeline of a placed card's destruction, by request or automatic: read with the
// counter's value before each tick lowers it (150 down to -9).
class LastingEffectRemoval {
  public:
    static constexpr int kTicks = 150;
    static constexpr int kLastMark = -9;
    // Darkening on, the drawn card noted, the discard recorded for recordOwner.
    void Begin(LastingEffectBase& card, const std::string& recordOwner);
    // True at the last mark.
    bool Step(int v);
    LastingEffectBase* card() const { return card_; }

  private:
    LastingEffectBase* card_ = nullptr;
    CommunityCard* drawn_ = nullptr;
    int row_ = -1;
};

class RemoveLECRequest : public KyXRequest {
  public:
    RemoveLECRequest(std::string cardID, std::string ownerName);
    std::string LECToKillID, LECOwnerName;
    std::string TypeName() const override { return "RemoveLECRequest"; }

  protected:
    std::string BuildWireString() override;
};

class RemoveLECAction : public KyXAction {
  public:
    RemoveLECAction(std::string cardID, std::string ownerName);
    std::string killedLECID, killedLECOwnerName;
    std::string TypeName() const override { return "RemoveLECAction"; }
    void CustomUpdate() override;

  private:
    LastingEffectRemoval removal_;
};

// Runs the move reactions of the placed cards one after another, in order of placement. Its own
// steps (a cancelled card's removal) run before the next card's reaction.
class CheckForMoveTriggeredLECAction : public KyXAction {
  public:
    AIActionList AIActions;
    std::string TypeName() const override { return "CheckForMoveTriggeredLECAction"; }
    AIActionList* MoveCheckSteps() override { return &AIActions; }
    void CustomUpdate() override;
};

// Always sent, whatever lies on the board: the drawn card's id travels with it, or "null" for the
// card that the draw queued just before lands in the neutral row (the turn's draw checks).
class CheckForDrawTriggeredLECRequest : public KyXRequest {
  public:
    explicit CheckForDrawTriggeredLECRequest(CommunityCard* drawn);
    CommunityCard* cardDrawn = nullptr;
    std::string TypeName() const override { return "CheckForDrawTriggeredLECRequest"; }

  protected:
    std::string BuildWireString() override;
};

class CheckForDrawTriggeredLECAction : public KyXAction {
  public:
    explicit CheckForDrawTriggeredLECAction(std::string drawnCardID);
    std::string drawnCardID;
    std::string TypeName() const override { return "CheckForDrawTriggeredLECAction"; }
    void CustomUpdate() override;
};
