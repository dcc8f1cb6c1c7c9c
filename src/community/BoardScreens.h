#pragma once
// The layouts of the main menu's boards, beside their logic: news and announcements, the
// leaderboards, the avatar and background pickers, the rewards.
namespace kyx {
class GameObject;
class UIManagerMainMenu;
// The main menu's news and announcements, the leaderboard buttons and screen, the avatar and
// background pickers (reached from the profile area) and the rewards manager.
void BuildBoardScreens(GameObject* root, UIManagerMainMenu* menu);
}  // namespace kyx
