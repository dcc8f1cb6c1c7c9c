/*
 * Draws the side tooltips and mouse-over labels and drives their showing and hiding. A side
 * tooltip is built by the manager's template, filled by Initialize and then run by its own Update,
 * which sends the mover to point 0 after the delay and to point 1 when the time is up. The mover's
 * arrival comes back through FinalPosition, which destroys the tooltip. A mouse-over label is made
 * once as a child of its element, and from then on pointer events only switch it on and off and
 * shift it into the canvas.
 */
#include "src/presentation/viewers/Tooltips.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIFactory.h"
#include "src/presentation/kit/ObjectMovement.h"
#include "src/services/localization/LocalizedText.h"

using kyx::Color;
using kyx::GameObject;
namespace ui = kyx::UIFactory;

namespace {

// The side tooltip stands at the left edge on the bottom bar, just above the pile counters, and
// grows upwards with its text: at every window shape it keeps clear of the counters beneath it.
constexpr float kWidth = 300, kTextWidth = 272, kBottom = 46;

float Now() {
    return static_cast<float>(kyx::Time::time());
}

// The side tooltip as the scene draws it: a panel at the left edge with its title and its text;
// the panel grows to the text.
SideToolTip* DrawSideToolTip(GameObject& parent) {
    kyx::Image* back = ui::CreateImage(&parent, "SideToolTip", {0.1f, 0.11f, 0.16f, 0.95f},
                                       {{0, 0}, {SideToolTip::kHiddenX, kBottom}, {kWidth, 90}, {0, 0}});
    GameObject* root = &back->gameObject();
    root->SetActive(false);  // its parts are in place before it wakes
    // FitToText finds this strip by the name "Edge" and keeps it as tall as the panel.
    ui::CreateImage(root, "Edge", {0.95f, 0.8f, 0.3f, 1}, {{0, 0.5f}, {0, 0}, {4, 90}, {0, 0.5f}})
        ->raycastTarget = false;
    kyx::Text* title = ui::CreateText(root, "Title", "", 20, {{0, 1}, {16, -8}, {kTextWidth, 28}, {0, 1}},
                                      {0.95f, 0.8f, 0.3f, 1}, kyx::TextAnchor::MiddleLeft);
    kyx::Text* text =
        ui::CreateText(root, "Description", "", 16, {{0, 1}, {16, -38}, {kTextWidth, 44}, {0, 1}},
                       Color::White(), kyx::TextAnchor::UpperLeft);
    title->raycastTarget = text->raycastTarget = false;
    auto* mover = root->AddComponent<ObjectMovement>();
    mover->transformType = TransformType::uiElement;
    mover->autoGoToNextPoint = false;
    // The order of these two entries fixes the point numbers used by MoveToPoint and
    // FinalPosition: 0 is shown, 1 is hidden.
    mover->objectPositions.push_back({.speed = 25, .finalPos = {SideToolTip::kShownX, kBottom, 0}});
    mover->objectPositions.push_back({.speed = 25, .finalPos = {SideToolTip::kHiddenX, kBottom, 0}});
    // Matches the panel's starting place at kHiddenX; OnPointerDown ignores presses unless this is
    // 0.
    mover->actualPosition = 1;
    auto* tip = root->AddComponent<SideToolTip>();
    tip->title = title;
    tip->description = text;
    tip->objectMovement = mover;
    // Waking comes last because OnEnable subscribes to the mover only if objectMovement is already
    // set.
    root->SetActive(true);
    return tip;
}

}  // namespace

ToolTipManager* ToolTipManager::Create(kyx::Canvas& canvas) {
    GameObject* holder = &ui::Stretched(&canvas.gameObject(), "ToolTipManager")->gameObject();
    auto* manager = holder->AddComponent<ToolTipManager>();
    if (manager) manager->sideToolTip = DrawSideToolTip;
    return manager;
}

// The first manager stays the instance; a later one destroys its own object.
void ToolTipManager::Awake() {
    if (instance && instance != this) {
        GameObject::Destroy(&gameObject());
        return;
    }
    instance = this;
}

void ToolTipManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager that stays.
    if (instance == this) instance = nullptr;
}

// Returns null without a template. The tooltip destroys itself once it has slid out, so a caller
// must not hold on to the pointer beyond that.
SideToolTip* ToolTipManager::CreateSideToolTip(const std::string& title, const std::string& description,
                                               float duration, float startDelay) {
    if (!sideToolTip) return nullptr;
    SideToolTip* tip = sideToolTip(gameObject());
    if (tip) tip->Initialize(title, description, duration, startDelay);
    return tip;
}

void SideToolTip::Initialize(const std::string& titleText, const std::string& descriptionText,
                             float messageDuration, float startDelay) {
    if (title) title->text = titleText;
    if (description) description->text = descriptionText;
    if (objectMovement) objectMovement->MoveToPoint(1);
    duration = messageDuration;
    // While this is false, an arrival at the hidden point does not count as leaving, so the
    // tooltip survives its start delay.
    showing = false;
    startDelayDuration = startDelay;
    startDelayTime = Now();
    FitToText();
    kyx::LayoutRebuilder::ForceRebuildLayoutImmediate(kyx::RectTransform::Of(&gameObject()));
}

void SideToolTip::FitToText() {
    if (!description) return;
    auto* rect = kyx::RectTransform::Of(&gameObject());
    auto* text = kyx::RectTransform::Of(&description->gameObject());
    const kyx::Canvas* canvas = text->canvas();
    // Falls back to 1 so that the division below has a positive divisor.
    const float scale = canvas && canvas->scaleFactor() > 0 ? canvas->scaleFactor() : 1;
    // The text is laid out at the window's scale and its height divided back into canvas units,
    // with 24 as the least.
    const float height = std::max(24.f, description->Layout(scale).height / scale);
    if (text->sizeDelta.y == height) return;
    text->sizeDelta.y = height;
    // The text's top offset, its height and 12 units below it: a text 60 high gives 38 + 60 + 12 =
    // 110.
    rect->sizeDelta.y = -text->anchoredPosition.y + height + 12;
    if (GameObject* edge = gameObject().FindChild("Edge"))
        kyx::RectTransform::Of(edge)->sizeDelta.y = rect->sizeDelta.y;
}

void SideToolTip::OnEnable() {
    // A negative listener_ means not subscribed, so a repeated enable adds no second listener.
    if (objectMovement && listener_ < 0)
        listener_ = objectMovement->OnFinalPosition.AddListener([this](int point) { FinalPosition(point); });
}

// The listener captures this, so it is removed here; resetting the id lets OnEnable subscribe
// again.
void SideToolTip::OnDisable() {
    if (objectMovement && listener_ >= 0) objectMovement->OnFinalPosition.RemoveListener(listener_);
    listener_ = -1;
}

void SideToolTip::FinalPosition(int point) {
    if (point == 1 && showing) GameObject::Destroy(&gameObject());
}

void SideToolTip::Update() {
    FitToText();  // a resize may wrap the text anew
    const float now = Now();
    if (!showing) {
        if (now - startDelayTime < startDelayDuration) return;
        showing = true;
        startTime = now;
        if (objectMovement) objectMovement->MoveToPoint(0);
        return;
    }
    // With a delay of 2 and a duration of 5, it starts sliding in at 2 seconds and out at 7.
    if (duration != 0 && now - startTime >= duration) {
        if (objectMovement) objectMovement->MoveToPoint(1);
        // Zero stops this branch from running again next frame, just as it keeps a tooltip without
        // a time limit in place.
        duration = 0;
    }
}

void SideToolTip::OnPointerDown(kyx::PointerEventData&) {
    if (!objectMovement || objectMovement->actualPosition != 0) return;
    // Clearing showing makes the next Update start the shown period afresh, the start delay being
    // long over; the short duration set below then ends it.
    showing = false;
    duration = kLeaveAfterPress;
}

MouseOverToolTip* AttachMouseOverToolTip(GameObject& element, const std::string& key) {
    kyx::Image* back = ui::CreateImage(&element, "ToolTip", {0.05f, 0.06f, 0.09f, 0.95f},
                                       {{0.5f, 1}, {0, 6}, {200, 30}, {0.5f, 0}});
    back->raycastTarget = false;
    kyx::Text* text = ui::CreateText(&back->gameObject(), "Text", "", 15, {{0.5f, 0.5f}, {}, {200, 30}});
    text->raycastTarget = false;
    // Keeps the text on one line, so the label can be fitted to it by width alone.
    text->enableWordWrapping = false;
    kyx::BindKey(text, key);
    // As wide as its text, whatever the language.
    auto fit = [back, text] {
        const float width = text->preferredWidth() + 20;
        kyx::RectTransform::Of(&back->gameObject())->sizeDelta.x = width;
        kyx::RectTransform::Of(&text->gameObject())->sizeDelta.x = width;
    };
    fit();
    if (auto* bound = text->gameObject().GetComponent<kyx::LocalizedText>())
        bound->OnTextLocalized.AddListener(fit);
    back->gameObject().SetActive(false);
    auto* tooltip = element.AddComponent<MouseOverToolTip>();
    tooltip->toolTip = &back->gameObject();
    return tooltip;
}

void MouseOverToolTip::OnPointerEnter(kyx::PointerEventData&) {
    if (!toolTip) return;
    toolTip->SetActive(true);
    KeepOnCanvas();
}

// An element near an edge still shows its whole tooltip: it is shifted sideways into the canvas.
void MouseOverToolTip::KeepOnCanvas() {
    auto* rect = kyx::RectTransform::Of(toolTip);
    const kyx::Canvas* canvas = rect ? rect->canvas() : nullptr;
    if (!canvas) return;
    // Takes back the last shift before measuring; otherwise shifts would add up from one hover to
    // the next.
    rect->anchoredPosition.x -= shift_;
    shift_ = 0;
    const kyx::Rect shown = rect->CanvasRect();
    const float width = canvas->canvasSize().x;
    // On a canvas 1920 wide, a label 200 wide at x = -30 moves right by 34, and one at 1800 moves
    // left by 84. If both edges stick out, the left one wins.
    if (shown.x < kEdgeMargin)
        shift_ = kEdgeMargin - shown.x;
    else if (shown.x + shown.width > width - kEdgeMargin)
        shift_ = width - kEdgeMargin - shown.x - shown.width;
    rect->anchoredPosition.x += shift_;
}

void MouseOverToolTip::OnPointerExit(kyx::PointerEventData&) {
    if (toolTip) toolTip->SetActive(false);
}

void MouseOverToolTip::OnDisable() {
    if (toolTip) toolTip->SetActive(false);
}
