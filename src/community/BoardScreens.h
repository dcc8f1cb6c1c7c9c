#pragma once
namespace kyx {
class GameObject;
class UIManagerMainMenu;
// The main menu's news and announcements, the leaderboard buttons and screen, the avatar and
// background pickers (reached from the profile area) and the rewards manager.
void BuildBoardScreens(GameObject* root, UIManagerMainMenu* menu);
}  // namespace kyx
