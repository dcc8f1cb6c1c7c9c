#pragma once
// The layout of the lesson map and the first faction choice, beside their logic
// (TutorialMenuScreen, TutorialWindow).
namespace kyx {
class TutorialMenuScreen;
// The lesson map with its lesson window and the first faction choice, drawn over the main menu.
// With fastOpen it is shown at once (the main menu opens it by itself on start).
TutorialMenuScreen* OpenLessonScreen(bool fastOpen);
}  // namespace kyx
