#pragma once
// The computer player of a match against the computer: it values the board from its own side
// (rows 4 to 6) and chooses its starting card, its movements and its faction card. It keeps no
// state between decisions; each reads the board as it is when called.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/computer/ComputerProfile.h"
#include "src/match/MatchTypes.h"

class CommunityCard;
class FactionCard;

class AIPlayerNew : public kyx::Component {
  public:
    struct CardAndMovement {
        CommunityCard* card = nullptr;
        int movement = 0;
        bool operator==(const CardAndMovement&) const = default;
    };

    static inline AIPlayerNew* instance = nullptr;

    AIData aiData;
    int counter = 0;  // the shared clock of the computer's animated moves
    bool debugDecisionMakingProcess = false;
    // The faction cards it played this match, in order.
    std::vector<std::string> factionPlays;

    void Awake() override;
    void OnDestroy() override;

    float SecurityModifierLoyalists() const { return aiData.securityFactor; }
    float SecurityModifierAllies() const { return 2 * aiData.securityFactor; }
    float FactionDrawModifier() const { return 15 * aiData.factionDrawFactor; }
    // Grows against players of low level, so the computer spreads its moves more.
    float RandomnessModifier() const;

    // Decisions the match's steps call on the computer's turn.
    void SelectStartingPlayer();
    void SelectStartingCard();
    void DoMovementsOfColor(CardColors color, int movement, const CommunityCard* exclude);

    // Valuation and search.
    CommunityCard* GetBestStartingCard(float& value);
    std::vector<CardAndMovement> GetBestMovements(const CommunityCard& startingCard, float& value);
    std::vector<CardAndMovement> GetBestMovementsOfColor(CardColors color, int movement, float& value,
                                                         const CommunityCard* exclude);
    CommunityCard* GetBestMovement(const std::vector<CommunityCard*>& candidates, int movement, float& value);
    float GetValueOfMovement(CommunityCard& card, int movement, bool& overshoot);
    float GetValueOfCardAtPosition(CommunityCard* card, int position, bool accountForLastingEffects);
    static std::vector<std::vector<int>> DivideMovement(int movement);
    FactionCard* GetBestFactionInHand(float& value) const;
    // Cards it cannot place (a row card that is no lasting effect, or one that found no slot) are
    // left out of its choice, so it never spends its play on them.
    static bool ComputerCanPlay(const FactionCard& card);
    static CommunityCard* GetBestAfterlifeCard(float& value);
    static int CalculateMoveDifferenceValue(int startRow, int endRow, int cardValue);

  private:
    void DebugLog(const std::string& line) const;
};
