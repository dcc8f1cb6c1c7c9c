#pragma once
// Kills and revives: a request sends the move, and the action both clients build from the relayed
// string plays the kill animation of its mode (or the revive) and moves the card between the
// board and the afterlife through the card manager at fixed ticks of its count.

#include <span>
#include <string>

#include "engine/core/Math.h"
#include "src/actions/BoardActionSupport.h"
#include "src/match/MatchTypes.h"

struct MoveType;
// The records of this family's move types.
std::span<const MoveType> KillReviveMoveTypes();

namespace kyx {
class RandomSource;
}
class CommunityCard;

class CardKillRequest : public KyXRequest {
  public:
    CardKillRequest(std::string cardID, KillMode mode);
    std::string cardToKill;
    KillMode killMode;
    std::string TypeName() const override { return "CardKillRequest"; }

  protected:
    std::string BuildWireString() override;
};

class CardKillAction : public AffectCommunityCardAction {
  public:
    // Any mode number outside the five animates as Normal.
    CardKillAction(std::string cardID, int killMode, int lecPosition);
    CommunityCard* cardToKill = nullptr;
    std::string cardToKill_string;
    kyx::Vector3 lastRandomPos{};
    KillMode killMode = KillMode::Normal;
    int lecPosition = -1;
    std::string TypeName() const override { return "CardKillAction"; }

    // The ticks a mode's action starts with.
    static int StartTicks(KillMode mode);
    // Draws are repeated at most this often when every point lands near the previous one (a
    // victim too small for any point to be far enough); the last point drawn is then kept.
    static constexpr int kMaxImpactRedraws = 16;
    // A shot's impact point within 3 x scale of the victim, away from the previous one.
    static kyx::Vector3 DrawImpactPoint(kyx::RandomSource& random, kyx::Vector3 scale, float z,
                                        kyx::Vector3 previous);

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;

  private:
    void ModeStep(int t);
    void Shoot();
    void KillVictim(bool hide);
    void CastChains();
    bool drewImpact_ = false;
};

class CardReviveRequest : public KyXRequest {
  public:
    CardReviveRequest(CommunityCard* card, int row);
    CommunityCard* cardToRevive = nullptr;
    int rowToAddCard = 0;
    std::string TypeName() const override { return "CardReviveRequest"; }

  protected:
    std::string BuildWireString() override;
};

// Brings a card from the afterlife into a row (7 the staging row) over 148 ticks.
class CardReviveAction : public CountedBoardAction {
  public:
    CardReviveAction(std::string cardID, int row);
    CommunityCard* cardToRevive = nullptr;
    int position = 0;
    std::string cardID;
    std::string TypeName() const override { return "CardReviveAction"; }

  protected:
    bool Begin() override;
    bool Step(int ticksLeft) override;
};
