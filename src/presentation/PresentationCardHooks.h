#pragma once
// What the card objects and the drag and drop ask of presentation in a match: their faces, the
// row marks, the movement markers, whether a menu holds the pointer, and their sounds.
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
    bool IsAnyMenuOpen() const override;

    void PlayCardLiftSound() override;
    void PlayCardSitSound() override;
    void PlayCardDrawnSound() override;
    void PlayMenuSelectSound() override;
};
