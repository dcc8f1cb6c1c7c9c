/*
 * Builds a movement marker and animates it from two values its owner sets, position and state.
 * UpdateInfo fills in tint and text, while Update eases place and size frame by frame. A marker
 * set to Leaving destroys itself once it is far enough right, so its owner must not use the
 * pointer after that.
 */
#include "src/presentation/hud/NextMovement.h"

#include <cstdlib>

#include "engine/core/Time.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"

namespace ui = kyx::UIFactory;

namespace {

// The tints of the community card colours, blue (0) to purple (7).
constexpr kyx::Color kTints[] = {{0.3f, 0.5f, 0.95f, 1}, {0, 0, 0, 1},        {0.35f, 0.2f, 0.05f, 1},
                                 {0.4f, 0.7f, 0.25f, 1}, {0.7f, 0, 0, 1},     {0.9f, 0.5f, 0.1f, 1},
                                 {0.6f, 0.6f, 0.6f, 1},  {0.35f, 0, 0.75f, 1}};

float Towards(float from, float to, float factor) {
    // Capping the share at 1 makes a long frame land on the target instead of overshooting it.
    if (factor > 1) factor = 1;
    return from + (to - from) * factor;
}

}  // namespace

std::string MovementCountText(int count) {
    // The sign is written by hand, so abs keeps -2 from becoming "--2".
    return (count >= 1 ? "+" : "-") + std::to_string(std::abs(count));
}

NextMovement* NextMovement::Create(kyx::GameObject* parent) {
    kyx::Image* back =
        ui::CreateImage(parent, "NextMovement", kyx::Color::White(), {{0.5f, 0.5f}, {0, 0}, {76, 44}});
    back->raycastTarget = false;
    kyx::Text* count = ui::CreateText(&back->gameObject(), "Count", "", 26, {{0.5f, 0.5f}, {0, 0}, {76, 44}});
    count->fontStyle = kyx::FontStyle::Bold;
    auto* marker = back->gameObject().AddComponent<NextMovement>();
    marker->backgroundColor = back;
    marker->txtMovements = count;
    marker->rect = back->gameObject().GetComponent<kyx::RectTransform>();
    return marker;
}

void NextMovement::UpdateInfo(CardColors color, int count) {
    const int k = static_cast<int>(color);
    // A colour outside the table keeps the tint it had, white on a fresh marker.
    if (k >= 0 && k < 8) backgroundColor->color = kTints[k];
    txtMovements->SetPlainText(MovementCountText(count));
}

const std::string& NextMovement::CountText() const {
    return txtMovements->text;
}

void NextMovement::Update() {
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    kyx::Vector2 at = rect->anchoredPosition;
    if (state == Leaving) {
        // The x target stays 60 ahead, giving a steady 420 units a second: from 0 the marker
        // passes 200 in about half a second.
        rect->anchoredPosition = {Towards(at.x, at.x + 60, 7 * t), Towards(at.y, position, 7 * t)};
        if (rect->anchoredPosition.x > 200) kyx::GameObject::Destroy(&gameObject());
        return;
    }
    rect->anchoredPosition = {Towards(at.x, 0, 6 * t), Towards(at.y, position, 6 * t)};
    if (state == Front || state == Queued) {
        const float goal = state == Front ? 0.9f : 0.8f;
        kyx::Vector3& scale = transform().localScale;
        const float s = Towards(scale.x, goal, 6 * t);
        scale = {s, s, s};
    }
}
