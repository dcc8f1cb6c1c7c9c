#pragma once
// The match screen's card viewers on one canvas: the two round-effect viewers (the local
// player's first), answering the round-effect cards on the table through their seam, and the
// pile window of the afterlife and the discard piles.
#include <array>
#include <string>

#include "engine/core/Object.h"
#include "src/cards/effects/RoundEffectViewerHooks.h"

class AfterlifeDiscardViewer;
class RoundEffectsViewer;

class MatchViewers : public kyx::Component, public RoundEffectViewerHooks {
  public:
    static inline MatchViewers* instance = nullptr;
    // Builds the canvas and the viewers and installs the seam until the object goes.
    static MatchViewers* Create();

    RoundEffectsViewer* roundEffectsViewer1 = nullptr;
    RoundEffectsViewer* roundEffectsViewer2 = nullptr;
    AfterlifeDiscardViewer* piles = nullptr;
    // The faction hooks' afterlife choice: the pile window opens on the afterlife and closes.
    void OpenAfterlifeChoice(const std::string& prompt);
    void CloseAfterlifeChoice();
    // Closes both round-effect viewers (the match screen does on its own changes).
    void CloseRoundEffectViewers();

    RoundEffectViewerMode ViewerMode(int viewer) const override;
    void HoverViewer(int viewer) override;
    void LockViewer(int viewer) override;
    void CloseViewer(int viewer) override;
    void SetViewerName(int viewer, const std::string& name, Factions faction) override;
    bool AnyMenuOpen() const override;

    void OnDestroy() override;

  private:
    RoundEffectsViewer* Viewer(int viewer) const;
};
