#pragma once
// The layouts of the shop area and the pack window, beside their logic (StoreController,
// OpenPackManager).
namespace kyx {
class GameObject;
class OpenPackManager;
class UIManagerMainMenu;
// The shop area of the main menu: its tabs (featured, packs, credits) and the offer tiles.
void BuildShop(GameObject* shopArea);
// The pack window over the whole menu, and the reopening of a pack left pending.
OpenPackManager* BuildPackWindow(GameObject* root, UIManagerMainMenu* menu);
}  // namespace kyx
