#pragma once
// The tooltip that follows the mouse over a card on a desktop: the card's name with either a
// community card's figures or a faction card's rule. Cards report through the card hooks each
// frame the pointer rests on them; the tooltip keeps its last card and texts while hidden.
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Card;
class CommunityCard;

namespace kyx {
class Canvas;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace kyx

class CardTooltip : public kyx::Component {
  public:
    static inline CardTooltip* instance = nullptr;
    static const std::string communityTextTemplate;
    // The raised tooltip's scale: it shrinks back from 1.3 times this when a new card fills it.
    static constexpr float kScale = 1 / 1.5f;
    static constexpr float kPointerLift = 35;
    static constexpr kyx::Vector2 kSize{300, 250};
    // The height of the match screen's top bar, which the tooltip keeps clear of.
    static constexpr float kTopBar = 40;
    static CardTooltip* Create(kyx::Canvas& canvas);

    kyx::Text* title = nullptr;
    kyx::Text* mainText = nullptr;
    bool showing = false;
    kyx::RectTransform* rect = nullptr;
    kyx::CanvasGroup* canvasGroup = nullptr;
    kyx::Canvas* canvas = nullptr;

    Card* AssignedCard() const { return assignedCard_; }
    // Each frame the pointer rests on a card that may show a tooltip.
    void HoveringCard(Card& card);
    void Hover();
    void Hide();
    static std::string WriteCommunityCard(const CommunityCard& card);

    void Awake() override { instance = this; }
    void Update() override;
    void OnDestroy() override;

  private:
    // Places the tooltip by the pointer (canvas units from the bottom left).
    void Place(kyx::Vector2 pointer);
    Card* assignedCard_ = nullptr;
};
