#pragma once
// Faction cards on UI canvases: the canvas face (a card's frame, art, name, rule and lore with a
// pointer shading), the one-line mini face of lists, and the base of every panel that lists minis
// beside one big preview face that fades between the cards pinned or hovered.
#include <array>
#include <string>
#include <vector>

#include "engine/input/EventHandlers.h"
#include "engine/ui/UIEvent.h"
#include "engine/ui/UIFactory.h"
#include "src/presentation/kit/MenuShell.h"

class FactionCard;

namespace kyx {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace kyx

class FactionCardDesignerCanvas : public kyx::Component,
                                  public kyx::IPointerEnterHandler,
                                  public kyx::IPointerExitHandler {
  public:
    static constexpr size_t kPowerSlots = 3;
    std::string cardID;
    kyx::Text* nameLbl = nullptr;
    kyx::GameObject* description = nullptr;
    kyx::Text* loreText = nullptr;
    kyx::Text* descriptionText = nullptr;
    kyx::Image *frameSp = nullptr, *artworkSp = nullptr, *factionIconSp = nullptr;
    std::array<kyx::Image*, kPowerSlots> powerIconsSp{};
    std::array<kyx::GameObject*, kPowerSlots> powerIcons{};
    std::array<kyx::Image*, kPowerSlots> powerIconFramesSp{};
    kyx::GameObject *roundEffectLabel = nullptr, *lastingeffectLabel = nullptr;
    kyx::Image *faceDownIco = nullptr, *overtimeIco = nullptr, *obscurer = nullptr;
    bool obscure = false;
    bool mouseOver = false;
    kyx::Color obscuredColor{0, 0, 0, 0.4f};
    bool mouseOverHighLight = true;

    // The face's template under parent: frame, art, name, labels, rule and lore.
    template <class Face = FactionCardDesignerCanvas>
    static Face* Create(kyx::GameObject* parent, const std::string& name,
                        const kyx::UIFactory::Placement& at) {
        auto* face = MakeFrame(parent, name, at)->AddComponent<Face>();
        static_cast<FactionCardDesignerCanvas*>(face)->BuildParts(at);
        return face;
    }

    virtual void AssignCard(FactionCard& card);
    virtual void AssignPowerIcons(FactionCard& card);
    virtual void AssignSpecialLabels(FactionCard& card);
    void UpdateRuleAndLore();
    void ShowDescription(bool show);

    void OnPointerEnter(kyx::PointerEventData&) override { mouseOver = true; }
    void OnPointerExit(kyx::PointerEventData&) override { mouseOver = false; }
    void Update() override;

  private:
    static kyx::GameObject* MakeFrame(kyx::GameObject* parent, const std::string& name,
                                      const kyx::UIFactory::Placement& at);
    void BuildParts(const kyx::UIFactory::Placement& at);
};

class FactionMiniList;

// The pinned and hovered feedback of a mini face: an image's alpha moves towards target while on
// (factor 8), towards 0 while off (factor 12), and the image is switched off below 0.01.
void MiniFeedback(kyx::Image* image, bool on, float target);

class FF_MiniDesigner : public kyx::Component,
                        public kyx::IPointerEnterHandler,
                        public kyx::IPointerExitHandler {
  public:
    static constexpr int kArtBundle = 1;
    static constexpr kyx::Color kHoverAlpha{1, 1, 1, 0.2f};
    FactionCard* currentCard = nullptr;
    FactionMiniList* miniList = nullptr;
    kyx::Image* outline = nullptr;
    kyx::Image* artwork = nullptr;
    kyx::Image* hoverIndicator = nullptr;
    kyx::UIEvent<FF_MiniDesigner*, FactionCard*> OnPointerEnterEvent, OnPointerExitEvent, OnPressedEvent;

    // A mini face under parent: art, name, hover indicator and outline, pressed as a button.
    template <class Mini = FF_MiniDesigner>
    static Mini* Create(kyx::GameObject* parent, const std::string& name,
                        const kyx::UIFactory::Placement& at) {
        auto* mini = MakeTemplate(parent, name, at)->AddComponent<Mini>();
        static_cast<FF_MiniDesigner*>(mini)->Wire();  // virtual: the extra mini adds its button
        return mini;
    }
    // The art's name in the faction bundle: by faction and name, the neutral cards by name alone,
    // and a hidden card by its faction only.
    static std::string ArtName(const FactionCard& card, bool visible);

    virtual void UpdateDesign(FactionCard* card, bool visible);
    void OutlineActive(bool active);
    void ButtonFunction() { OnPressedEvent.Invoke(this, currentCard); }

    void OnPointerEnter(kyx::PointerEventData&) override { OnPointerEnterEvent.Invoke(this, currentCard); }
    void OnPointerExit(kyx::PointerEventData&) override { OnPointerExitEvent.Invoke(this, currentCard); }
    void OnEnable() override;
    void Update() override;

  protected:
    // Finds the template's parts and binds its button.
    virtual void Wire();
    kyx::Text* nameText_ = nullptr;

  private:
    static kyx::GameObject* MakeTemplate(kyx::GameObject* parent, const std::string& name,
                                         const kyx::UIFactory::Placement& at);
};

// A mini face with its own play button.
class FF_MiniDesignerExtra : public FF_MiniDesigner {
  public:
    kyx::UIEvent<FF_MiniDesigner*, FactionCard*> OnPressedButtonEvent;
    kyx::Button* playButton = nullptr;
    void PressedPlay() {
        if (OnPressedButtonEvent.listenerCount() > 0) OnPressedButtonEvent.Invoke(this, currentCard);
    }

  protected:
    void Wire() override;
};

class FactionMiniList : public KyXGenericMenu {
  public:
    FactionCardDesignerCanvas* bigCardDesigner = nullptr;
    kyx::Button* bigCardBtn = nullptr;
    kyx::CanvasGroup* bigCardGroup = nullptr;
    kyx::GameObject* miniDesignersParent = nullptr;
    std::vector<FF_MiniDesigner*> miniDesigners;
    bool allowDisableBigCard = true;
    bool disableOnStart = true;
    FactionCard* cardShowing = nullptr;

    FactionCard* HighlightedCard() const { return highlightedCard_; }
    void SetHighlightedCard(FactionCard* card) { highlightedCard_ = card; }
    FactionCard* HoveredCard() const { return hoveredCard_; }
    void SetHoveredCard(FactionCard* card) { hoveredCard_ = card; }
    FactionCard* CardToShow() const { return highlightedCard_ ? highlightedCard_ : hoveredCard_; }
    void UnselectCard() { highlightedCard_ = nullptr; }

    virtual bool ShowSelectCardButton() const { return false; }
    virtual void UpdateList() = 0;

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  protected:
    // The minis show the cards in order, one each; the minis beyond them are hidden and empty.
    template <class Card>
    void ShowInMinis(const std::vector<Card*>& cards) {
        for (size_t i = 0; i < miniDesigners.size(); ++i) {
            FF_MiniDesigner* mini = miniDesigners[i];
            const bool shown = i < cards.size();
            mini->gameObject().SetActive(shown);
            if (shown)
                mini->UpdateDesign(cards[i], true);
            else
                mini->currentCard = nullptr;
        }
    }
    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual void OnStarted() {}
    virtual void FrameUpdate();
    virtual void OnMiniPressed(FF_MiniDesigner* mini, FactionCard* card);
    virtual void OnMiniPointerEnter(FF_MiniDesigner* mini, FactionCard* card);
    virtual void OnMiniPointerExit(FF_MiniDesigner* mini, FactionCard* card);

  private:
    struct Subscription {
        FF_MiniDesigner* mini;
        int enter, exit, pressed;
    };
    void CollectMinis(kyx::GameObject& under);
    void Unsubscribe();
    FactionCard* highlightedCard_ = nullptr;
    FactionCard* hoveredCard_ = nullptr;
    std::vector<Subscription> subscriptions_;
};
