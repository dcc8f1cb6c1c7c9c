#pragma once
// The faction side of the match screen, answering the faction hooks: the faction bubble, the
// play announcement, the row buttons, the hand panel, the afterlife choice (handed to the pile
// window the scene names), the pick hint on the action line, the local message, the discard counts
// and the faction cards' sounds.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/presentation/effects/EffectHooks.h"

class FactionCardScrollView;
class PlayAnnouncement;
class RowSelectButtons;

namespace kyx {
class Button;
}

class HudFactionHooks : public kyx::Component, public EffectFactionHooks {
  public:
    // On its own canvas, over the HUD's.
    static HudFactionHooks* Create();

    bool RowButtonsShown() const;
    // The afterlife choice's window, set by the scene (the card viewers lie beside the HUD).
    std::function<void(const std::string& buttonText)> openAfterlife;
    std::function<void()> closeAfterlife;

    void Update() override;

    void ShowFactionBubble(FactionCard& card) override;
    void HideFactionBubble(const FactionCard& card) override;
    void RequestHideFactionBubble(const std::string& cardID, const std::string& owner) override;
    void ShowPlayAnnouncement(FactionCard& card) override;
    void HidePlayAnnouncement() override;
    void ShowLocalMessage(const std::string& key) override;
    void PlayCardUpSound() override;
    void PlayCardDrawnSound() override;
    void PlayBlackSmokeSound() override;
    void UpdateDiscardCounts(int local, int opponent) override;
    void OpenRowButtons(const std::vector<int>& rows) override;
    void CloseRowButtons() override;
    void OpenAfterlifeViewer(const std::string& buttonText,
                             const std::vector<CommunityCard*>& offered) override;
    void CloseAfterlifeViewer() override;
    void OpenHandView(const std::string& handOwner, const std::vector<std::string>& pickableIDs,
                      const std::string& buttonText) override;
    void CloseHandView() override;

  private:
    PlayAnnouncement* announcement_ = nullptr;
    RowSelectButtons* rowSelect_ = nullptr;
    FactionCardScrollView* hand_ = nullptr;
    std::string hint_;
};
