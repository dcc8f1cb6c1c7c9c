#pragma once
// What the card objects and the drag and drop ask of presentation in a match: their faces and
// choice buttons, the board effects (row and slot highlights, the trigger glow, the drag arrow,
// landing dust, the blink and phantom smoke, the teleport trail's ghosts, the board effect mode)
// through the scene's particle manager, the board zoom's view of shown cards, the movement
// markers, whether a menu holds the pointer, the device, and their sounds.
// The tooltip is the card viewers' to show.
#include <functional>

#include "src/match/CardHooks.h"

class PresentationCardHooks : public CardHooks {
  public:
    // The HUD's count of movements left (-1: none).
    std::function<void(int)> showMovementsLeft;

    void DressCommunityCard(CommunityCard& card) override;
    void DressFactionCard(FactionCard& card) override;
    void CreateNextMovementUI(CardColors, int count) override;
    // Without a particle manager the mode is kept here, as the match reads it back.
    EffectMode CurrentEffectMode() const override;
    void SetEffectMode(EffectMode mode) override;
    void ShowAreaParticles(int row) override;
    void ShowAreaHover(int row) override;
    void ClearAreaParticles() override;
    void ShowRowTriggerParticles(int row) override;
    void StopRowTriggerParticles(int row) override;
    // Cyan over a place the card may go to, red elsewhere.
    static constexpr kyx::Color kArrowGood{0.2f, 0.9f, 1, 1}, kArrowBad{0.95f, 0.3f, 0.3f, 1};
    void ShowBlinkArrow() override;
    void SetBlinkArrowStartPos(kyx::Vector3 at) override;
    void SetBlinkArrowEndPos(kyx::Vector3 at) override;
    void SetBlinkArrowGood(bool good) override;
    void HideBlinkArrow() override;
    void CastDustParticle(kyx::Vector3 at) override;
    void PlayBlinkParticles(kyx::Vector3 at) override;
    void PhantomSmoke(kyx::Vector3 at) override;
    kyx::GameObject* LeaveBlinkClone(CommunityCard& card, kyx::Vector3 at, kyx::Vector3 angles) override;
    // While the zoom setting is on: the zoom controller's view and, at a closer level, its places.
    BoardZoomView BoardZoom() const override;

    bool IsAnyMenuOpen() const override;
    bool IsPC() const override;

    void PlayCardLiftSound() override;
    void PlayCardSitSound() override;
    void PlayCardDrawnSound() override;
    void PlayMenuSelectSound() override;
};
