#pragma once
// One player's round-effect cards on the table as mini faces under two titles, revealed and
// unrevealed, with the big preview of the card pinned or hovered. It follows the pointer while
// the player rests on one of those cards (hover, desktop only) and stays where the player pressed
// (locked); locked, it offers the preview's select button to a pending round-effect choice.
#include <string>
#include <vector>

#include "src/cards/effects/RoundEffectViewerHooks.h"
#include "src/match/MatchTypes.h"
#include "src/presentation/faces/FactionMiniList.h"

namespace kyx {
class Canvas;
class RectTransform;
}  // namespace kyx

class RoundEffectsViewer : public FactionMiniList {
  public:
    using Mode = RoundEffectViewerMode;
    enum class RoundEffectsList { RoundEffects1 = 0, RoundEffects2 = 1 };
    static constexpr size_t kSlots = 8;
    static constexpr int kTicksBetweenUpdates = 25;
    // The viewer opens above the pointer by this many canvas units.
    static constexpr float kPointerLift = 35;
    // The preview lies beside the viewer, this far right of the viewer's centre.
    static constexpr float kPreviewOffset = 290;
    // The viewer keeps below the top bar and the options button under it.
    static constexpr float kTopClear = 90;

    // A viewer under canvas listing the local player's cards (RoundEffects1) or the opponent's.
    static RoundEffectsViewer* Create(kyx::Canvas& canvas, RoundEffectsList whose);

    kyx::RectTransform* rect = nullptr;
    Mode mode = Mode::hidden;
    RoundEffectsList roundEffectsMode = RoundEffectsList::RoundEffects1;
    kyx::GameObject* revealedTitle = nullptr;
    kyx::GameObject* unrevealedTitle = nullptr;
    kyx::CanvasGroup* canvasGroup = nullptr;
    kyx::Canvas* canvas = nullptr;
    int ticksToListUpdate = kTicksBetweenUpdates;
    kyx::Button* closeBtn = nullptr;
    std::vector<kyx::Image*> outlines;
    kyx::Image* arrow = nullptr;
    kyx::Text* playerName = nullptr;

    Mode CurrentMode() const { return mode; }
    void Hover();
    void Lock();
    void Close();
    void SetNameText(const std::string& name, Factions faction);
    bool IsOpen() const override { return mode == Mode::locked && HighlightedCard(); }
    bool ShowSelectCardButton() const override;
    void UpdateList() override;
    // The preview's select button: answers the pending round-effect choice with the pinned card.
    void SelectPinned();
    // The cards listed, in the order shown (revealed first).
    const std::vector<FactionCard*>& Listed() const { return listed_; }

    void FixedUpdate() override;

  protected:
    void FrameUpdate() override;
    void OnMiniPressed(FF_MiniDesigner* mini, FactionCard* card) override;
    void OnMiniPointerEnter(FF_MiniDesigner* mini, FactionCard* card) override;

  private:
    const std::vector<FactionCard*>* OwnerCards() const;
    // The opponent's cards reach the pin and the hover only while the table shows them face up.
    bool Previewable(const FactionCard* card) const;
    kyx::Vector2 PointerAnchor() const;
    void LetGoOfCardsOffTheTable();
    void FitRows(int rows);
    kyx::RectTransform* back_ = nullptr;
    void SetOutlines(kyx::Color color, bool minis);
    std::vector<FactionCard*> listed_;
};
