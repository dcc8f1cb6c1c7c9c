/*
 * Builds a menu button whose caption is bound to a localization key instead of fixed text and
 * whose object carries the click sound, so callers add neither themselves.
 */
#include "app/MenuButtons.h"

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/localization/LocalizedText.h"

namespace kyx {

Button* KeyButton(GameObject* parent, const std::string& name, const std::string& key,
                  const UIFactory::Placement& at, Color color) {
    Button* b = UIFactory::CreateButton(parent, name, "", at, color);
    BindKey(b->gameObject().GetComponentInChildren<Text>(), key);
    b->gameObject().AddComponent<ButtonClickSound>();
    return b;
}

}  // namespace kyx
