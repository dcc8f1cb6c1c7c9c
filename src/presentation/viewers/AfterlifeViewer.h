#pragma once
// The afterlife tab of the pile window: the dead community cards as mini faces in a scrolling
// column, and the big preview of the card pinned or hovered. While an afterlife choice is pending,
// the preview of a pinned card the choice offers carries the "SELECT" button that answers it.
#include <vector>

#include "src/presentation/faces/CommCanvasFaces.h"
#include "src/presentation/kit/MenuShell.h"

class AfterlifeDiscardViewer;

namespace kyx {
class CanvasGroup;
}

class AfterlifeViewer : public KyXGenericMenu, public CommunityCardList {
  public:
    static constexpr size_t kRows = 64;  // more than the community deck holds
    // The tab under parent: its minis in a scrolling column, its preview at previewAt.
    static AfterlifeViewer* Create(kyx::GameObject* parent, const kyx::UIFactory::Placement& listAt,
                                   const kyx::UIFactory::Placement& previewAt);

    AfterlifeDiscardViewer* window = nullptr;
    CanvasCommCardDesigner* bigCardDesigner = nullptr;
    kyx::GameObject* miniDesignersParent = nullptr;
    std::vector<CC_MiniDesigner*> miniDesigners;
    kyx::CanvasGroup* bigCardGroup = nullptr;
    bool forceRebuild = false;
    CommunityCard* cardShowing = nullptr;

    CommunityCard* HighlightedCard() const override { return highlightedCard_; }
    CommunityCard* HoveredCard() const override { return hoveredCard_; }
    CommunityCard* CardToShow() const { return highlightedCard_ ? highlightedCard_ : hoveredCard_; }
    void UnselectCard() { highlightedCard_ = nullptr; }
    bool IsOpen() const override { return highlightedCard_ != nullptr; }
    // Whether the preview offers the choice's button: a pinned card the pending choice offers.
    bool ShowSelectButton() const;
    // The preview's button: the pinned card answers the pending afterlife choice.
    void SelectPinned();
    void UpdateList();

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

  private:
    void Pressed(CommunityCard* card);
    void Unsubscribe();
    struct Subscription {
        CC_MiniDesigner* mini;
        int enter, exit, pressed;
    };
    std::vector<Subscription> subscriptions_;
    CommunityCard* highlightedCard_ = nullptr;
    CommunityCard* hoveredCard_ = nullptr;
};
