/*
 * A side panel with the afterlife count slides in and out at the left edge of the HUD. The tab and
 * the panel's own hide button just set a target x; Update moves the panel towards it frame by
 * frame. Update also compares the number shown with the board's afterlife pile and rewrites the
 * text when they differ, so nobody has to announce a change.
 */
#include "src/presentation/hud/PanelDisplayButton.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/match/CardManager.h"
#include "src/services/audio/KyXSoundManager.h"
#include "src/services/localization/LocalizedText.h"

using kyx::Color;
using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

constexpr Color kPanel{0.1f, 0.11f, 0.16f, 0.94f};
constexpr Color kTab{0.28f, 0.3f, 0.36f, 1};
constexpr float kWidth = 276, kHeight = 124, kY = 120;

// Gives -1 unless the whole text is a number: "12" gives 12, while "12a" and "" give -1. A pile
// size is at least 0, so -1 makes Update rewrite the text.
int ShownNumber(const std::string& text) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : -1;
}

}  // namespace

PanelDisplayButton* PanelDisplayButton::Create(GameObject& hud) {
    // The tab at the left edge that brings the panel out.
    kyx::Button* tab =
        ui::CreateButton(&hud, "SidePanelTab", ">", {{0, 0.5f}, {0, kY}, {28, 72}, {0, 0.5f}}, kTab);
    kyx::Image* back =
        ui::CreateImage(&hud, "SidePanel", kPanel, {{0, 0.5f}, {kHiddenX, kY}, {kWidth, kHeight}});
    GameObject* panel = &back->gameObject();
    kyx::Text* title = ui::CreateText(panel, "Title", "", 18, {{0, 1}, {16, -8}, {200, 28}, {0, 1}},
                                      {0.78f, 0.8f, 0.86f, 1}, kyx::TextAnchor::MiddleLeft);
    kyx::BindKey(title, "loc_txt_match_afterlife");
    kyx::Text* count = ui::CreateText(panel, "AfterlifeCount", "0", 44, {{0, 0}, {16, 10}, {140, 64}, {0, 0}},
                                      Color::White(), kyx::TextAnchor::MiddleLeft);
    count->fontStyle = kyx::FontStyle::Bold;
    kyx::Button* hide =
        ui::CreateButton(panel, "HideSidePanel", "<", {{1, 0.5f}, {-6, 0}, {28, 72}, {1, 0.5f}}, kTab);

    // The panel is built before this component is added because Awake looks it up by name.
    auto* button = tab->gameObject().AddComponent<PanelDisplayButton>();
    button->afterlifeCount = count;
    // Both listeners hold a plain pointer to the component, so it must live as long as the two
    // buttons.
    tab->onClick.AddListener([button] { button->ShowSidePanel(); });
    hide->onClick.AddListener([button] { button->HideSidePanel(); });
    return button;
}

void PanelDisplayButton::Awake() {
    if (GameObject* panel = GameObject::Find("SidePanel")) sidePanel = kyx::RectTransform::Of(panel);
    // Starting the target at the panel's present place keeps it still until a button is pressed.
    if (sidePanel) position = {sidePanel->anchoredPosition.x, sidePanel->anchoredPosition.y, 0};
}

void PanelDisplayButton::SendTo(float x) {
    position.x = x;
    if (kyx::KyXSoundManager* sound = kyx::KyXSoundManager::instance) {
        sound->PlayMenuSound();
        sound->PlayMenuSelectSound();
    }
}

void PanelDisplayButton::ShowSidePanel() {
    SendTo(kShownX);
}

void PanelDisplayButton::HideSidePanel() {
    SendTo(kHiddenX);
}

void PanelDisplayButton::Update() {
    if (sidePanel) {
        // The step is capped at 1 so that a slow frame ends on the target. At 0.25 a panel 200
        // away moves 50, then 37.5, slowing as it arrives.
        const float t = std::min(1.f, kEase * static_cast<float>(kyx::Time::deltaTime()));
        kyx::Vector2& at = sidePanel->anchoredPosition;
        at = {at.x + (position.x - at.x) * t, at.y + (position.y - at.y) * t};
    }
    const CardManager* board = CardManager::instance;
    if (!afterlifeCount || !board) return;
    const int size = static_cast<int>(board->afterlifeCards.size());
    if (ShownNumber(afterlifeCount->text) != size) afterlifeCount->text = std::to_string(size);
}
