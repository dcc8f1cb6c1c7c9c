#pragma once
// The speech bubble of the faction or round-effect card just played, on its owner's side: art,
// name and rule, with the rule panel peeking in for a few seconds (a click toggles it). Either
// client may ask both to hide it through the relay. Its ring and seconds show the bubble clock
// of the match clocks while that counts.
#include <string>

#include "engine/core/Object.h"

class FactionCard;

namespace kyx {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace kyx

class FactionBubble : public kyx::Component {
  public:
    enum class Side { Left = 0, Right = 1 };
    static inline FactionBubble* instance = nullptr;
    // At its side's end of the plateau's strip above the rows (board corners), clear of the rows,
    // the piles in the side columns and the plateau's cards in the strip's middle; kept under the
    // top bar and clear of the round marks, the time banks and the settings button above the strip.
    static constexpr float kStripTopWorldY = 35.2f, kStripEndWorldX = 52.2f;
    static constexpr kyx::Vector2 kSize{200, 78};
    static constexpr float kTopClear = 44, kSideClear = 190;
    static FactionBubble* Create(kyx::GameObject* parent);

    Side bubbleSide = Side::Left;
    float animationTime = 0.3f;
    std::string assignedID;
    kyx::CanvasGroup* group = nullptr;
    kyx::RectTransform* rectTransform = nullptr;
    kyx::Image* factionImg = nullptr;
    kyx::Image* timerRing = nullptr;
    kyx::Text* timerTxt = nullptr;
    kyx::GameObject* ruleGameObj = nullptr;
    kyx::CanvasGroup* ruleGroup = nullptr;
    kyx::Text *nameText1 = nullptr, *ruleText1 = nullptr;

    void ShowAssignCard(FactionCard& card);
    // Fades out when it shows that card; an older card's id does nothing.
    void Hide(const std::string& cardID);
    // Asks both clients (through the relay) to hide the bubble of that card.
    static void RequestHide(const std::string& cardID, const std::string& owner);
    // The click: the rule panel fully in, or out when it is fully in.
    void ToggleRule();
    float Alpha() const;
    bool RuleShown() const;
    // The clock's seconds as shown (empty while hidden) and the ring's fill.
    const std::string& TimerText() const;
    float TimerFill() const;

    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void Place();
    void ShowClock();
    double peekFrom_ = -1;  // when the rule peek started; -1: none runs
    bool clockShown_ = false;
};
