#pragma once
// What a round-effect card on the table asks of the match screen's two round-effect viewers
// (viewer 1 lists the local player's cards, viewer 2 the opponent's) and of the afterlife window.
// The defaults do nothing and report every viewer hidden; the scene installs the viewers.
#include <string>

#include "src/match/MatchTypes.h"

enum class RoundEffectViewerMode { hidden = 0, hover = 1, locked = 2 };

class RoundEffectViewerHooks {
  public:
    virtual ~RoundEffectViewerHooks() = default;

    virtual RoundEffectViewerMode ViewerMode(int /*viewer*/) const { return RoundEffectViewerMode::hidden; }
    virtual void HoverViewer(int /*viewer*/) {}
    virtual void LockViewer(int /*viewer*/) {}
    virtual void CloseViewer(int /*viewer*/) {}
    // The owner's name in the faction's colour over the viewer's list.
    virtual void SetViewerName(int /*viewer*/, const std::string& /*name*/, Factions /*faction*/) {}
    virtual void CloseOrMinimizeAfterlife() {}
    // A menu of the match or a legacy menu is open: the cards' presses belong to it.
    virtual bool AnyMenuOpen() const { return false; }

    static RoundEffectViewerHooks& Get() {
        static RoundEffectViewerHooks none;
        return current_ ? *current_ : none;
    }
    static void Set(RoundEffectViewerHooks* hooks) { current_ = hooks; }

  private:
    static inline RoundEffectViewerHooks* current_ = nullptr;
};
