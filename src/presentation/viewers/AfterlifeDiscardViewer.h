#pragma once
// The pile window of the match screen: the afterlife and the two discard piles, one tab at a time,
// sliding between closed, minimised and showing, with the piles' counters on its tabs. It serves
// the afterlife choice: while one is pending the window can only be minimised, not closed.
#include <array>
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/UIEvent.h"
#include "src/match/MatchTypes.h"
#include "src/presentation/kit/MenuShell.h"

class AfterlifeViewer;
class DiscardViewer;

namespace kyx {
class Canvas;
class Image;
class RectTransform;
class Text;
class UIMouseOverCheck;
}  // namespace kyx

// Marks the window's close control.
class CloseAfterlifeViewButton : public kyx::Component {};

class AfterlifeDiscardViewer : public KyXGenericMenu {
  public:
    enum class Mode { Afterlife = 0, Discard1 = 1, Discard2 = 2 };
    enum class WindowMode { Closed = 0, Minimized = 1, Showing = 2 };
    static inline AfterlifeDiscardViewer* instance = nullptr;
    static constexpr int kFirstArrowCycle = 60, kArrowCycle = 70;

    // The window on canvas, closed, with the pile buttons over the HUD's pile counters.
    static AfterlifeDiscardViewer* Create(kyx::Canvas& canvas);

    WindowMode winMode = WindowMode::Closed;
    std::array<kyx::Vector2, 3> positions{};  // by WindowMode
    float hideSpeed = 9;
    kyx::RectTransform* rect = nullptr;
    Mode mode = Mode::Afterlife;
    int ticksBetweenUpdates = 25;
    int ticksLeft = 25;
    AfterlifeViewer* afterlife = nullptr;
    DiscardViewer* discard1 = nullptr;
    DiscardViewer* discard2 = nullptr;
    kyx::Image *discardCountBack1 = nullptr, *discardCountBack2 = nullptr;
    kyx::Text *afterlifeCount = nullptr, *discardCount1 = nullptr, *discardCount2 = nullptr;
    kyx::Image *afterButton = nullptr, *d1Button = nullptr, *d2Button = nullptr;
    kyx::Image* closeButton = nullptr;
    kyx::Image* minimizeBorder = nullptr;
    kyx::RectTransform* minimizeArrow = nullptr;
    kyx::Text* minimizeArrowLabel = nullptr;
    int minimizeArrowAnimationTicks = kFirstArrowCycle;
    std::array<kyx::UIMouseOverCheck*, 3> buttons{};  // by Mode
    kyx::GameObject* afterDiscardButton = nullptr;
    kyx::Text* choiceText = nullptr;  // what a pending choice asks for
    kyx::UIEvent<> OnOpenedEvent, OnClosedEvent, OnMinimizedEvent, OnMaximizedEvent;

    void OpenPanel(const std::string& tab);
    // Opens the afterlife for a pending choice, naming what it asks for.
    void OpenForChoice(const std::string& prompt);
    void ClosePanel();
    void CloseOrMinimizePanel();
    void ToggleMinimize();
    void ChangeMode(const std::string& tab);
    void UpdateList(Mode shown);
    void ColorizeCountBubbles(Factions own, Factions opponent);
    static Mode StringToMode(const std::string& text);
    // False exactly while an afterlife choice is pending.
    bool Closeable() const;
    bool IsOpen() const override;
    // While minimised, brings the window back without its event (a press on an afterlife mini).
    void Restore() {
        if (winMode == WindowMode::Minimized) winMode = WindowMode::Showing;
    }
    // Whether one of the three tabs previews a card.
    bool AnyPreview() const;

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

  private:
    void ClearPins();
    void ShowOnly(Mode shown);
    void PulseArrow();
};
