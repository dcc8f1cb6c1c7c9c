#pragma once
// The lesson map: the lessons with their descriptions, the start of a lesson (a match against the
// computer), skipping the next lesson or the whole tutorial, and the way on to the first faction
// choice. A brand-new account (next lesson 0) goes straight into lesson 0. The app draws it from
// the state below and binds its buttons to the operations.
#include <functional>

#include "engine/core/Object.h"
#include "src/lessons/LessonMap.h"

namespace kyx {

class PlayerData;
class TutorialWindow;
struct TutorialLevel;

class TutorialMenuScreen : public Component {
  public:
    // The first-faction window of the screen (drawn and shown by the app).
    TutorialWindow* selectFactionWindow = nullptr;
    int selectedTutorialNumber = -1;

    // What the app shows.
    bool isOpen = false;
    float opacity = 0;
    bool trainingWindowShown = false;
    LessonScreenLook screen;
    LessonWindowLook window;
    std::string trainingWindowHeader, trainingWindowDescription;
    bool introLoadBlockShown = false;
    bool loading = false;  // a lesson request is under way
    // Raised when the buttons or the screen are set up again (the app redraws them).
    std::function<void()> onChanged;

    // The number of lessons (lesson 0 is played first without choosing; the map offers 1 onward).
    static int LessonCount();
    static const TutorialLevel* Level(int lesson);
    LessonProgressState Progress() const;

    void Awake() override;
    void Update() override;

    void Open();
    void Close();
    void ForceFastOpen() { opacity = 1; }
    void SetUpTutorialScreen();
    void SetUpTrainingWindow(int lesson);
    void CloseTrainingWindow();
    void PressedStartTraining();
    void StartTutorial();
    void PressedSkipLesson();
    void SkipLesson();
    void PressedSkip();
    void SkipTraining();
    void SaveNextTutorial();
    void SaveTutorialCompleted();

  private:
    Sequence BundleWait();
    void OpenFactionChoice();
    PlayerData* hub() const;
    // The player confirmed skipping the lessons to choose a faction now: the faction window opens
    // on its choice, not on a second question.
    bool factionChoiceConfirmed_ = false;
};

}  // namespace kyx
