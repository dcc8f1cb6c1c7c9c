#pragma once
// The main menu scene's controller: it switches the top-level panels by index (-1 the play
// section), gives the play button its looks, slides the selector marker under the top-bar entry of
// the current area, and puts the lesson screen over the menu on a player's first visits. Beside it
// the play button, the play section's sub-panels, its deck-choice buttons and a pointer-over flag.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/input/EventHandlers.h"
#include "src/account/MatchType.h"
#include "src/menus/KyXButton.h"

namespace kyx {

class Button;
class Image;
class Outline;
class RectTransform;
class Text;
class LocalizedText;
class TutorialMenuScreen;

// Fades a panel's canvas group in (activating it) or out (deactivating it at alpha 0).
void FadePanelIn(GameObject* panel);
void FadePanelOut(GameObject* panel);

enum class PlayButtonState { inMenu = 0, inPlaySection = 1, inQueue = 2 };

class PlayButton : public Component,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
  public:
    PlayButtonState playButtonState = PlayButtonState::inMenu;
    PlayButtonState oldPlayButtonState = PlayButtonState::inMenu;
    LocalizedText* title = nullptr;
    Image* icon = nullptr;
    Outline* outline = nullptr;
    Image* image = nullptr;
    Button* relatedButton = nullptr;
    bool isSelected = false;
    float _color = 0;
    Color colorNormal, colorHighlight, textStartingColor;

    void Start() override;
    void Update() override;
    void UpdateColors();
    void UpdateState();
    void OnPointerEnter(PointerEventData&) override;
    void OnPointerExit(PointerEventData&) override;
    void OnSelect() override { isSelected = true; }
    void OnDeselect() override { isSelected = false; }

  private:
    void SetTitleAndIcon(Color c);
};

class PlaySection : public Component {
  public:
    std::vector<GameObject*> panels;
    void MoveToPoint(int newPosition);
};

class UIManagerMainMenu : public Component {
  public:
    Text* playerName = nullptr;
    // The top-bar entries of profile, collection and syndicate, and whether each is the current area.
    RectTransform* profileTxt = nullptr;
    RectTransform* collectionTxt = nullptr;
    RectTransform* syndicateTxt = nullptr;
    // Home and shop have entries too: the marker follows there as well, else it stays under the
    // area left behind.
    RectTransform* homeTxt = nullptr;
    RectTransform* shopTxt = nullptr;
    bool profileCurrent = false, collectionCurrent = false, syndicateCurrent = false;
    std::vector<GameObject*> panels;  // by state number
    GameObject* playPanel = nullptr;
    PlayButton* playButton = nullptr;
    RectTransform* selectorIndicator = nullptr;
    // Makes the lesson screen (fast: shown at once); set by the scene.
    std::function<TutorialMenuScreen*(bool fast)> tutorialMenuCanvasPF;
    int state = 0;
    int oldState = 0;
    int counter = 0;
    bool once = false;

    void Start() override;
    void FixedUpdate() override;
    void ChangeState(int newState);
    void OpenPlaySection();
    void HideAllPanels();
    void OpenPackOpener();
    void ClosePackOpener();
    TutorialMenuScreen* OpenTutorialMenu();
    void OpenTutorialMenuNoReturn() { OpenTutorialMenu(); }

    // The analytics screen visit.
    static void ScreenVisit(const std::string& screen);

  private:
    void MoveSelector(RectTransform* target, float widthScale);
    void SetAreas(bool profile, bool collection, bool syndicate);
};

// Sets the match kind, then opens the deck choice (through the scene's opener).
class OpenDeckSelector : public Component {
  public:
    TypeOfMatch matchType = TypeOfMatch::casual;
    std::function<void()> deckSelector;
    void OpenSelector();
};

class RoundSelectorButton : public KyXButton {
  public:
    int rounds = 8;
    GameObject* panelToClose = nullptr;
    GameObject* deckSelector = nullptr;
    void ButtonPressed() override;
};

class UIMouseOverCheck : public Component, public IPointerEnterHandler, public IPointerExitHandler {
  public:
    bool mouseOver = false;
    bool MouseOver() const { return mouseOver; }
    void OnPointerEnter(PointerEventData&) override { mouseOver = true; }
    void OnPointerExit(PointerEventData&) override { mouseOver = false; }
};

}  // namespace kyx
