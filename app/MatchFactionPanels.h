#pragma once
// The faction side of the match screen, drawn plainly until the in-match presentation exists: the
// opening redraw panel, the row buttons of a row choice, the prompt of a card pick, the
// afterlife and hand choices as lists of buttons, and the local in-match message; the play
// announcement is the presentation's. It answers the faction hooks of the match.
#include <array>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "src/match/FactionHooks.h"

class PlayAnnouncement;
class RowSelectButtons;

namespace kyx {

class Button;
class Text;
class Toggle;

class MatchFactionPanels : public Component, public FactionHooks {
  public:
    static MatchFactionPanels* Create();

    // The opening redraw: the first three cards of the local deck, up to two marked to go back.
    void OpenRedraw();
    // Sends the marked cards back (the other client repeats it from the ready signal) and ends
    // the redraw step; also after 31 seconds.
    void ConfirmRedraw();
    bool RedrawOpen() const;
    bool RowButtonsShown() const;
    const std::string& MessageText() const;

    void Update() override;

    // Faction hooks
    void ShowLocalMessage(const std::string& key) override;
    void OpenRowButtons(const std::vector<int>& rows) override;
    void CloseRowButtons() override;
    void OpenAfterlifeViewer(const std::string& buttonText,
                             const std::vector<CommunityCard*>& offered) override;
    void CloseAfterlifeViewer() override;
    void OpenHandView(const std::string& handOwner, const std::vector<std::string>& pickableIDs,
                      const std::string& buttonText) override;
    void CloseHandView() override;
    void ShowPlayAnnouncement(FactionCard& card) override;
    void HidePlayAnnouncement() override;

  private:
    // A list of buttons (the afterlife, a hand) that calls pick with the index pressed.
    std::vector<Button*> OpenList(const std::string& title, const std::vector<std::string>& labels,
                                  std::function<void(size_t)> pick);
    void CloseList();

    PlayAnnouncement* announcement_ = nullptr;
    GameObject* redraw_ = nullptr;
    std::array<Toggle*, 3> redrawToggles_{};
    std::array<Text*, 3> redrawNames_{};
    double redrawOpenedAt_ = -1;
    bool redrawDone_ = false;
    RowSelectButtons* rowSelect_ = nullptr;
    GameObject* list_ = nullptr;
    Text* prompt_ = nullptr;
    Text* message_ = nullptr;
    double messageUntil_ = 0;
};

}  // namespace kyx
