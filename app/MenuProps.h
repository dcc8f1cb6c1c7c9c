#pragma once
// The home area's animated props: a faceted sphere, a wind turbine, a drifting light and a
// helicopter, drawn by the world camera behind the menu's canvas and shown only on the home area.

namespace kyx {
class UIManagerMainMenu;
void BuildMenuProps(UIManagerMainMenu* menu);
}  // namespace kyx
