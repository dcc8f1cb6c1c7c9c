#pragma once
// A community card of the match: its private copy of the catalogue entry, its statuses, its
// clicks and zoom, its per-frame visuals, its board-effect sequences and the local player's drag
// and drop of it (CommunityCardDrag.cpp).

#include <span>
#include <string>
#include <vector>

#include "src/match/Card.h"
#include "src/match/CommCardStatus.h"
#include "src/match/CommunityCardValues.h"
#include "src/match/MatchEvent.h"

class FactionCard;
class KyXAction;
class CommDragBase;
class CommDragConsequenceBase;

class CommunityCard : public Card {
  public:
    CommunityCard() : statusManager(*this) {}

    // Raised on every accepted click.
    static inline MatchEvent<CommunityCard*> OnCommunityCardClick;

    std::string activeSkin;
    CommunityCardValues properties;
    bool castedDustParticles = false;
    CommCardStatusManager statusManager;
    kyx::GameObject* blinkTrail = nullptr;
    FactionCard* factionRelated = nullptr;
    bool arrowOnGoodPos = false;
    int arrowNewPos = -1;
    int timerDustParticles = -1;
    std::string debugText;
    kyx::GameObject* genericButtonPivot = nullptr;
    std::string buttonText;
    bool buttonShown = false;
    float obscurerAlpha = 0;  // darkening of the face while hovered on a PC
    int oldRowPos = -1;
    CardType cardType = CardType::community;

    // Takes a match copy of a catalogue entry; the value and colour before statuses start from it.
    void SetProperties(CommunityCardValues values);

    void Awake() override;
    // Every frame the derived value and flags follow the statuses, then the card animates.
    void Update() override;

    int AnyRowValue() { return statusManager.GetNoLECValue(); }
    CardColors AnyRowColor() { return statusManager.GetNoLECColor(); }
    const char* GetCommunityName() const { return CommunityName(properties.cardColor); }
    static const char* CommunityName(CardColors color);

    void RemoveLastingEffectStatus();
    void RestartCardValue();
    // The card's community draws are granted to the turn when it leaves its row with lit icons.
    void AddDrawsToCounter();
    void DisableButton();
    // Shown big during a pick among community cards that offers this card: its choice button.
    void ShowButtonIfOffered(const std::string& text);
    void OnGenericButtonPressed();
    void ShowBlinkTrail();
    void HideBlinkTrail();
    void StartBlinkClone();
    void OnEndOfTurn() {}

    // Presentation of the face; the face builders override it.
    virtual void UpdateArtWork() {}
    void RefreshCard();
    virtual void RechargeDust(int frames = 30) { timerDustParticles = frames; }

    void TryZoomIntoCard();
    void OnClick() override;
    void OnSecondaryClick() override;
    kyx::Sequence Teleport(kyx::Vector3 to, kyx::Vector3 size) override;
    void CustomUpdateAsync() override;

    // Drag and drop (CommunityCardDrag.cpp).
    void TryStartDrag() override;
    void OnDrag() override;
    void OnReleaseDrag() override;
    struct RowBounds {
        float shift = 0.5f;
        float xHigh = 0, xLow = 0;
        float yHigh = 16.5f, yLow = 6.5f;
        kyx::Vector3 Target(float z) const { return {(xHigh + xLow) / 2 + shift, (yHigh + yLow) / 2, z}; }
    };
    RowBounds GetRowBounds(int row, std::span<const float> divisions) const;
    void CheckArrowPos(kyx::Vector3 point, std::span<const float> divisions);
    void CheckArrowPos(kyx::Vector3 point, std::span<const float> divisions,
                       const std::vector<int>& positions);
    void FinishPickGM(const std::string& endPos);

    // Copies of the blink trail left by BlinkClone, oldest first (for tests and the renderer).
    const std::vector<kyx::GameObject*>& BlinkClones() const { return blinkClones_; }

  protected:
    void ParticleReset() override { cardParticleState = CardParticleState::none; }
    void HideGenericButton() override { DisableButton(); }
    void OnSmallSlowSettled() override { displaySize = DisplaySize::smallCommRow; }

  private:
    kyx::Sequence BlinkClone();
    void DragStartingCard(CommDragBase& drag, float x, kyx::Vector3 point);
    void DragConsequence(CommDragConsequenceBase& drag, float x, kyx::Vector3 point);
    void DropStartingCard(CommDragBase& drag);
    void DropConsequence(CommDragConsequenceBase& drag, kyx::Vector2 pointer);
    void DropSpread(CommDragConsequenceBase& drag, kyx::Vector2 pointer);
    std::vector<CommunityCard*>* Picks(const KyXAction& action) const;

    std::vector<kyx::GameObject*> blinkClones_;
    DisplaySize debugTextSize_ = static_cast<DisplaySize>(-1);  // the state debugText names
};

// The drop rules as plain functions of the eight row boundaries d and an x position.
namespace DropRules {
bool StrictlyInside(float x, float low, float high);
bool InsideRow(std::span<const float> d, int row, float x);
// The last row i of 0..6 with d[i] < x <= d[i+1]; -1 when none.
int RowAt(std::span<const float> d, float x);
// The local row a starting card goes to: recruits 2, loyalists 1, allies 0; -1 for any other.
int StartingRow(StartingPosition position);
struct Drop {
    int target = -1;
    int spent = 0;  // signed: positive towards row 0
};
// A move of m rows (positive towards row 0) from row c; refused (target -1) when x is outside
// the reachable span, when the span needs a boundary beyond the array, or when it is no move.
Drop Plain(std::span<const float> d, int c, int m, bool oneCardOnly, float x);
// m rows either way from row c; all m are spent.
Drop Ambivalent(std::span<const float> d, int c, int m, float x);
// The last of rows whose bounds hold x strictly inside, within 0..6; -1 when none.
int ToGivenRows(std::span<const float> d, const std::vector<int>& rows, float x);
}  // namespace DropRules
