/*
 * Slides a button between a place off the left edge and its open place, using a state machine that
 * Update steps once per frame. Requests arrive as the flags open and close, and each is read only
 * in the matching resting state, so one made during a slide waits until that slide has ended. A
 * press raises the close flag and, on the local player's turn, also drops the current step.
 */
#include "src/presentation/hud/SkipButton.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIFactory.h"
#include "src/match/GameManager.h"
#include "src/match/MatchSkip.h"
#include "src/services/localization/LocalizationManager.h"

SkipButton* SkipButton::Create(kyx::GameObject* parent) {
    kyx::RectTransform* holder =
        kyx::UIFactory::CreateRect(parent, "SkipButtonHolder", {{0, 0}, {16, 48}, {140, 44}, {0, 0}});
    kyx::GameObject* root = &holder->gameObject();
    // Built while inactive, so that Awake runs once the button exists and can be found as the
    // first child.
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
    // Only x differs: the button is 140 wide, so at -170 its right edge lies at -30, just out of
    // view.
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

bool SkipButton::SlideTowards(kyx::Vector2& at, kyx::Vector2 goal, float deltaTime) {
    // Capped at 1 so that a long frame lands on the goal and does not overshoot: 0.2 s gives 1.13,
    // taken as 1.
    const float factor = std::min(speed * deltaTime, 1.f);
    at = {at.x + (goal.x - at.x) * factor, at.y + (goal.y - at.y) * factor};
    return std::hypot(at.x - goal.x, at.y - goal.y) < stateChangeDiff;
}

void SkipButton::Update() {
    const auto t = static_cast<float>(kyx::Time::deltaTime());
    switch (state) {
        case MenuStates::closed:
            rect->anchoredPosition = closedPosition;
            // Only the child is hidden; this object stays active so that Update can still see the
            // open flag.
            if (childObj && childObj->activeSelf()) childObj->SetActive(false);
            if (open) OpenMenu();
            break;
        case MenuStates::opening:
            if (SlideTowards(rect->anchoredPosition, openPosition, t)) state = MenuStates::open;
            break;
        case MenuStates::open:
            rect->anchoredPosition = openPosition;
            if (close) CloseMenu();
            break;
        case MenuStates::closing:
            if (SlideTowards(rect->anchoredPosition, closedPosition, t)) state = MenuStates::closed;
            break;
        default:
            break;
    }
}
