#pragma once
// Community cards off the board: the canvas face (the big preview of the afterlife viewer with its
// choice button, and the face of a catalogue entry in collection and deck lists), the one-line
// mini face of the afterlife list, and the choice button that floats on a board card while a
// card choice is pending.
#include <array>
#include <string>

#include "engine/input/EventHandlers.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIFactory.h"

class CommunityCard;
struct CommunityCardValues;
class CardDesignerManager;

namespace kyx {
class Button;
class Camera;
class Image;
class Text;
}  // namespace kyx

// The value text of both canvas builds: white at a starting value of 0 or at the starting value,
// green above it, red below.
std::string CanvasValueText(int value, int startingValue);

class CanvasCommCardDesigner : public kyx::Component {
  public:
    kyx::Image *border = nullptr, *header = nullptr, *factionBorder = nullptr;
    kyx::Image *valueCenter = nullptr, *valueBorder = nullptr, *artwork = nullptr;
    std::array<kyx::Image*, 3> commDrawIcons{}, commMoveBacks{};
    kyx::Text *value = nullptr, *startPosAndSector = nullptr, *cardName = nullptr;
    std::array<kyx::Text*, 3> commMoveTexts{};
    kyx::Button* button = nullptr;
    kyx::Text* buttonText = nullptr;
    CommunityCard* copiedCard = nullptr;

    // A fresh face under parent (the catalogue build only hides parts: build it on a fresh face).
    static CanvasCommCardDesigner* Create(kyx::GameObject* parent, const std::string& name,
                                          const kyx::UIFactory::Placement& at);

    // From a live card (the afterlife viewer's preview), with its choice button or without.
    void BuildCard(CommunityCard& card, bool buttonActive, const std::string& buttonLabel);
    // From a catalogue entry (collection and deck lists).
    void BuildCard(const CommunityCardValues& values);
    // The choice button: the previewed card becomes the pending afterlife choice's pick.
    void ButtonAction();

  private:
    void BuildParts(const kyx::UIFactory::Placement& at);
};

// What a community mini face reads from the list it sits in (the afterlife viewer).
class CommunityCardList {
  public:
    virtual ~CommunityCardList() = default;
    virtual CommunityCard* HighlightedCard() const = 0;
    virtual CommunityCard* HoveredCard() const = 0;
};

class CC_MiniDesigner : public kyx::Component,
                        public kyx::IPointerEnterHandler,
                        public kyx::IPointerExitHandler {
  public:
    CommunityCardList* afterlife = nullptr;
    kyx::Image* outline = nullptr;
    kyx::Image *cardColor = nullptr, *startPosColor = nullptr, *factionIcon = nullptr;
    kyx::Image *communityIcon = nullptr, *artwork = nullptr, *hoverIndicator = nullptr;
    std::array<kyx::Image*, 3> moveColor{};
    kyx::Text *value = nullptr, *communityDraws = nullptr, *cardName = nullptr;
    std::array<kyx::Text*, 3> moveText{};
    CommunityCard* currentCard = nullptr;
    kyx::UIEvent<CC_MiniDesigner*, CommunityCard*> OnPointerEnterEvent, OnPointerExitEvent, OnPressedEvent;

    static CC_MiniDesigner* Create(kyx::GameObject* parent, const std::string& name,
                                   const kyx::UIFactory::Placement& at);

    void UpdateDesign(CommunityCard& card);
    void UpdateMovements(const CommunityCard& card, const CardDesignerManager& table);
    void UpdateValue(const CommunityCard& card);
    void ButtonFunction() { OnPressedEvent.Invoke(this, currentCard); }

    void OnPointerEnter(kyx::PointerEventData&) override { OnPointerEnterEvent.Invoke(this, currentCard); }
    void OnPointerExit(kyx::PointerEventData&) override { OnPointerExitEvent.Invoke(this, currentCard); }
    void OnEnable() override;
    void Update() override;

  private:
    void BuildParts(const kyx::UIFactory::Placement& at);
};

// The choice button on a board card: pressed, it asks the card to become the pending choice's pick.
// On the flat board, facing the camera means taking its turn whatever the card's turn is.
class GenericCardButton : public kyx::Component {
  public:
    static constexpr const char* kCameraName = "Cards Camera";
    CommunityCard* parentScript = nullptr;
    kyx::Camera* cam = nullptr;

    // The card's button holder, its world canvas, button and label; hidden until the card shows it.
    static GenericCardButton* Create(CommunityCard& card);

    void GenericButtonPressed();

    void Awake() override;
    void OnEnable() override { FollowText(); }
    void LateUpdate() override;

  private:
    void FollowText();
    kyx::Text* label_ = nullptr;  // follows the card's button text
};
