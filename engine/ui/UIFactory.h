#pragma once
// Builders for the usual widget trees, so screens are made in a few lines of code.
// Positions are anchored positions (canvas units) at the given anchor of the parent.
#include <string>

#include "engine/core/Math.h"
#include "engine/ui/InputField.h"

namespace kyx {

class Canvas;
class Image;
class Text;
class Button;
class Toggle;
class Slider;
class Dropdown;
class ScrollRect;
class RectTransform;

namespace UIFactory {
struct Placement {
    Vector2 anchor{0.5f, 0.5f};
    Vector2 position;
    Vector2 size{160, 40};
    Vector2 pivot{0.5f, 0.5f};
};

// The menus' two text shades: muted for labels, quiet for hints and what cannot be used yet.
inline constexpr Color kMutedText{0.75f, 0.77f, 0.82f, 1};
inline constexpr Color kQuietText{0.28f, 0.3f, 0.36f, 1};

// Centred at the parent's top edge, y below it.
Placement TopCentre(float y, float w = 360, float h = 48);

// A screen-space canvas scaled from a reference resolution, with a raycaster: a new object, or
// made of root.
Canvas* CreateCanvas(const std::string& name, Vector2 referenceResolution = {1280, 720},
                     int sortingOrder = 0);
Canvas* MakeCanvas(GameObject& root, Vector2 referenceResolution = {1280, 720}, int sortingOrder = 0);
RectTransform* CreateRect(GameObject* parent, const std::string& name, const Placement& at);
// A list entry keeps its own height in the list's vertical layout.
void KeepHeight(GameObject* entry, float height);
RectTransform* Stretched(GameObject* parent, const std::string& name);
Image* CreateImage(GameObject* parent, const std::string& name, Color color, const Placement& at);
Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                 const Placement& at, Color color = Color::White(),
                 TextAnchor alignment = TextAnchor::MiddleCenter);
// A text for what players and the server write: markup in it is shown, never applied.
Text* CreatePlainText(GameObject* parent, const std::string& name, float fontSize, const Placement& at,
                      Color color = Color::White(), TextAnchor alignment = TextAnchor::MiddleCenter);
Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label,
                     const Placement& at, Color background = {0.24f, 0.45f, 0.78f, 1});
InputField* CreateInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                             const Placement& at,
                             InputField::ContentType type = InputField::ContentType::Standard);
Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label,
                     const Placement& at, bool on = false);
Slider* CreateSlider(GameObject* parent, const std::string& name, const Placement& at, float min = 0,
                     float max = 1, float value = 0.5f);
Dropdown* CreateDropdown(GameObject* parent, const std::string& name, const std::vector<std::string>& options,
                         const Placement& at);
// A vertical scroll view whose content stacks its children and grows to fit them.
ScrollRect* CreateScrollView(GameObject* parent, const std::string& name, const Placement& at);
}  // namespace UIFactory

}  // namespace kyx
