#pragma once
// The panel beside an enlarged card: when the board shows a card big it collapses, refills with
// that card's title, subtitle, rule and flavour text, and grows back; when the board stops showing
// a card it collapses and forgets it.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class Card;
class CommunityCard;
class FactionCard;

namespace kyx {
class Canvas;
class CanvasGroup;
class Text;
}  // namespace kyx

class CardInfoWindow : public kyx::Component {
  public:
    static CardInfoWindow* Create(kyx::Canvas& canvas);

    kyx::Text *titleText = nullptr, *subtitleText = nullptr, *flavorText = nullptr, *ruleText = nullptr;
    // Shown for faction cards only.
    kyx::GameObject *subtitleLine = nullptr, *ruleDetail = nullptr, *rulePanel = nullptr;
    float animationSpeed = 5;
    Card* cardShowing = nullptr;
    kyx::Vector3 minSize{1, 0, 1};
    kyx::CanvasGroup* canvasGroup = nullptr;

    // The card manager's enlarged card.
    static Card* CardToShow();
    // Open: the window holds the enlarged card. A community card enlarged while a community choice
    // is resolved keeps it shut; while a community-card-affecting action is resolved the board is
    // made to put the card back.
    bool Active();
    void ChangeCardShowing();
    void DesignInfoWindow(FactionCard& card);
    void DesignInfoWindow(CommunityCard& card);

    void Start() override;
    void Update() override;
};
