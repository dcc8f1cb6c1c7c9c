/*
 * Turns pointer events on scene objects into ButtonPressed calls and builds the localised menu
 * buttons. A press sets mouseClicking, the release moves it into releasedHere_, and the click that
 * follows uses it up. The subclasses set or clear the shared menuOpen, which decides whether
 * buttons outside a window respond.
 */
#include "src/menus/KyXButton.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "src/menus/MuteOptions.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "src/services/audio/ButtonClickSound.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizedText.h"
#include "src/services/settings/SettingsPanel.h"

namespace kyx {

Button* KeyButton(GameObject* parent, const std::string& name, const std::string& key,
                  const UIFactory::Placement& at, Color color) {
    Button* b = UIFactory::CreateButton(parent, name, "", at, color);
    Text* label = b->gameObject().GetComponentInChildren<Text>();
    // Every label keeps the same room from the button's sides (less on a tiny button): one too
    // long for its language shrinks or wraps inside it instead of running up to the edges.
    const float padding = std::min(kLabelPadding, at.size.x / 8);
    // A 200 wide button gets 12, since 200 / 8 is 25; a 40 wide one gets 5. The limit takes over
    // below 96.
    label->rectTransform()->SetOffsetMin({padding, 0});
    label->rectTransform()->SetOffsetMax({-padding, 0});
    BindKey(label, key);
    b->gameObject().AddComponent<ButtonClickSound>();
    return b;
}

void KyXButton::Start() {
    // The scale set in the scene is the resting size, so a minScale assigned before Start is lost.
    minScale = transform().localScale.x;
}

void KyXButton::FixedUpdate() {
    if (!enabled || (menuOpen && !insideWindow) || clickAnim != ClickAnim::scale) return;
    const float target = mouseClicking ? maxScale : minScale;
    // Covers a share of the remaining distance per tick: with a 0.02 s step, 12 percent.
    const float k = float(Time::fixedDeltaTime()) * 6;
    Vector3& s = transform().localScale;
    s = {s.x + (target - s.x) * k, s.y + (target - s.y) * k, s.z + (target - s.z) * k};
}

void KyXButton::OnPointerUp(PointerEventData&) {
    releasedHere_ = mouseClicking;
    mouseClicking = false;
}

void KyXButton::OnPointerClick(PointerEventData&) {
    const bool clicking = mouseClicking || releasedHere_;
    releasedHere_ = false;
    // A button inside a window needs neither a closed menu nor a recorded press; the others need
    // both.
    if (!enabled || !canClick || !((!menuOpen && clicking) || insideWindow)) return;
    ButtonPressed();
    if (KyXSoundManager* sound = KyXSoundManager::instance) sound->PlayOneShot(sound->menuSelect, 1, -1);
}

void buttonClosePanel::ButtonPressed() {
    menuOpen = false;
    if (menuToClose) menuToClose->SetActive(false);
}

void buttonClosePanel::Start() {
    KyXButton::Start();
    if (isMainMenu || !updateSFX) return;
    if (sfxOption) sfxOption->UpdateSfxSound();
    if (musicOption) musicOption->UpdateMusicSound();
    ButtonPressed();
}

void waitingList::ButtonPressed() {
    menuOpen = true;
    if (menuToOpen) menuToOpen->SetActive(true);
}

void mainMenuButtonCard::ButtonPressed() {
    // The flag is static and outlives the scene, so left set it would block buttons in the next
    // one.
    menuOpen = false;
    if (Engine* engine = Engine::Current()) engine->LoadScene("MainMenu");
}

void OpenOptions::OpenOptionsPanel() {
    if (SettingsPanel::instance) SettingsPanel::instance->OpenPanel();
}

}  // namespace kyx
