#pragma once
#include <string>

#include "engine/ui/UIFactory.h"

namespace kyx {
class Button;
class GameObject;
// A menu button whose label follows the localisation key, with the click sound.
Button* KeyButton(GameObject* parent, const std::string& name, const std::string& key,
                  const UIFactory::Placement& at, Color color = {0.24f, 0.45f, 0.78f, 1});
}  // namespace kyx
