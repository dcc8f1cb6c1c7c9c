#pragma once
// The hand panel of a hand choice: the offered cards of one player's hand as full faces in a row,
// each with its button; a press hands that card's id to the waiting choice. It slides in from
// below and out again; a small reopen button brings it back while the choice still waits.
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "src/presentation/kit/MenuShell.h"
#include "src/presentation/hud/SkipButton.h"

class FactionCardDesignerCanvas;

namespace kyx {
class Button;
class RectTransform;
class Text;
}  // namespace kyx

class FactionCardScrollView : public KyXGenericMenu {
  public:
    static inline FactionCardScrollView* instance = nullptr;
    static constexpr size_t kSlots = 6;
    static constexpr float openY = 96, closedY = -420;
    static FactionCardScrollView* Create(kyx::GameObject* parent);

    MenuStates state = MenuStates::closed;
    bool open = false, close = false;
    enum class Showing { hand1, hand2 } showing = Showing::hand1;
    kyx::RectTransform* rect = nullptr;
    kyx::GameObject* viewport = nullptr;
    kyx::Vector2 closedPosition, openPosition;
    std::vector<FactionCardDesignerCanvas*> designers;
    std::vector<kyx::Button*> buttons;
    std::vector<kyx::Text*> buttonTexts;
    std::vector<std::string> cardIDs;
    kyx::GameObject* reopenButton = nullptr;

    void OpenHand(const std::string& handOwner, const std::vector<std::string>& pickableIDs,
                  bool buttonActive, const std::string& buttonText);
    void Reopen();
    void Close();
    void OpenMenu();
    void CloseMenu();
    void PressedCardButton(size_t slot);
    bool IsOpen() const override { return state == MenuStates::opening || state == MenuStates::open; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    // Once open: each offered card with its button's place, for whoever drives the pointer.
    void LogOffer() const;
};
