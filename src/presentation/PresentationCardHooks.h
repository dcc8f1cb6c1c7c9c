#pragma once
// What the card objects and the drag and drop ask of presentation in a match: their faces and
// choice buttons, the row marks (lit, hovered, trigger) and the drag arrow, the movement markers,
// whether a menu holds the pointer, the device, and their sounds. The particle effects (dust,
// blink, phantom smoke) and the tooltip are the board effects' and the viewers' to show; until
// they exist these calls show nothing, as the defaults do.
#include <functional>

#include "src/match/CardHooks.h"
#include "src/presentation/RowMarks.h"

class PresentationCardHooks : public CardHooks {
  public:
    RowMarks marks;
    // The HUD's count of movements left (-1: none).
    std::function<void(int)> showMovementsLeft;

    void DressCommunityCard(CommunityCard& card) override;
    void DressFactionCard(FactionCard& card) override;
    void CreateNextMovementUI(CardColors, int count) override;
    void ShowAreaParticles(int row) override { marks.Light(row); }
    void ShowAreaHover(int row) override { marks.hovered = row >= 0 && row < 7 ? row : -1; }
    void ClearAreaParticles() override { marks.Clear(); }
    void ShowRowTriggerParticles(int row) override { marks.Trigger(row, true); }
    void StopRowTriggerParticles(int row) override { marks.Trigger(row, false); }

    void ShowBlinkArrow() override { marks.arrow.shown = true; }
    void SetBlinkArrowStartPos(kyx::Vector3 at) override { marks.arrow.start = at; }
    void SetBlinkArrowEndPos(kyx::Vector3 at) override { marks.arrow.end = at; }
    void SetBlinkArrowGood(bool good) override { marks.arrow.good = good; }
    void HideBlinkArrow() override { marks.arrow.shown = false; }

    bool IsAnyMenuOpen() const override;
    bool IsPC() const override;

    void PlayCardLiftSound() override;
    void PlayCardSitSound() override;
    void PlayCardDrawnSound() override;
    void PlayMenuSelectSound() override;
};
