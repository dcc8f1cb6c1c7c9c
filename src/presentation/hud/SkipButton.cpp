#include "src/presentation/hud/SkipButton.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/match/GameManager.h"
#include "src/match/MatchSkip.h"
#include "src/services/localization/LocalizationManager.h"

namespace {

kyx::Vector2 Towards(kyx::Vector2 from, kyx::Vector2 to, float factor) {
    factor = std::min(factor, 1.f);
    return {from.x + (to.x - from.x) * factor, from.y + (to.y - from.y) * factor};
}

float Distance(kyx::Vector2 a, kyx::Vector2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

}  // namespace

SkipButton* SkipButton::Create(kyx::GameObject* parent) {
    kyx::RectTransform* holder =
        kyx::UIFactory::CreateRect(parent, "SkipButtonHolder", {{0, 0}, {16, 48}, {140, 44}, {0, 0}});
    kyx::GameObject* root = &holder->gameObject();
    root->SetActive(false);
    kyx::Button* button = kyx::UIFactory::CreateButton(
        root, "SkipButton", kyx::Localized("loc_but_match_skip"), {{0.5f, 0.5f}, {0, 0}, {140, 44}});
    auto* skip = root->AddComponent<SkipButton>();
    button->onClick.AddListener([skip] { skip->SkipAction(); });
    root->SetActive(true);
    return skip;
}

void SkipButton::Awake() {
    instance = this;
    rect = gameObject().GetComponent<kyx::RectTransform>();
    childObj = gameObject().children().empty() ? nullptr : gameObject().children().front().get();
    openPosition = rect->anchoredPosition;
    closedPosition = {closedX, openPosition.y};
    rect->anchoredPosition = closedPosition;
    if (childObj) childObj->SetActive(false);
}

void SkipButton::OnDestroy() {
    if (instance == this) instance = nullptr;
}

void SkipButton::OpenMenu() {
    kyx::Debug::Log("Skip button: in");
    if (childObj) childObj->SetActive(true);
    state = MenuStates::opening;
    open = false;
}

void SkipButton::CloseMenu() {
    state = MenuStates::closing;
    close = false;
}

void SkipButton::SkipAction() {
    close = true;
    // Only the player on turn may drop its own step; the other client's copy of it is not its to skip.
    if (GameManager::LocalTurnNow()) SkipCurrentAction();
}

void SkipButton::Update() {
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    switch (state) {
        case MenuStates::closed:
            rect->anchoredPosition = closedPosition;
            if (childObj && childObj->activeSelf()) childObj->SetActive(false);
            if (open) OpenMenu();
            break;
        case MenuStates::opening:
            rect->anchoredPosition = Towards(rect->anchoredPosition, openPosition, speed * t);
            if (Distance(rect->anchoredPosition, openPosition) < stateChangeDiff) state = MenuStates::open;
            break;
        case MenuStates::open:
            rect->anchoredPosition = openPosition;
            if (close) CloseMenu();
            break;
        case MenuStates::closing:
            rect->anchoredPosition = Towards(rect->anchoredPosition, closedPosition, speed * t);
            if (Distance(rect->anchoredPosition, closedPosition) < stateChangeDiff)
                state = MenuStates::closed;
            break;
        default:
            break;
    }
}
