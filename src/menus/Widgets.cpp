/*
 * Small behaviours for menu widgets: a swipeable carousel, hover and click handling, scrolling,
 * button colours, sizing to the parent and text replacement. Pointer handlers and callers mostly
 * just change a few fields, which Update then turns into positions, colours or scales frame by
 * frame. Components on the same object are looked up when the widget starts and tested for null
 * before use, so a widget can do without the optional ones.
 */
#include "src/menus/Widgets.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "src/account/PlayerData.h"
#include "src/services/localization/LocalizationManager.h"

namespace kyx {

// ---- CarouselView

void CarouselView::Start() {
    Selectable::Awake();
    // Read once, so pages keep this width if the window is resized later. Pages lie image_width +
    // image_gap apart: 300 wide with a gap of 20 puts page 2 at 640.
    image_width = view_window ? view_window->size().x : 0;
    for (size_t i = 1; i < images.size(); ++i)
        images[i]->anchoredPosition = {(image_width + image_gap) * i, 0};
}

void CarouselView::OnEnable() {
    if (prevBtn) prevBtn->onClick.AddListener([this] { GoToPrevious(); });
    if (nextBtn) nextBtn->onClick.AddListener([this] { GoToNext(); });
}

void CarouselView::OnDisable() {
    Selectable::OnDisable();
    // OnEnable adds its listeners each time, so they must go here, or one press would turn two
    // pages after the next enable. This clears every listener on the two buttons, not only the
    // carousel's own.
    if (prevBtn) prevBtn->onClick.RemoveAllListeners();
    if (nextBtn) nextBtn->onClick.RemoveAllListeners();
}

// screenPosition is where page 0 lies, and the others follow from it: with pages 320 apart, -320
// brings page 1 to 0.
void CarouselView::PlacePages() {
    for (size_t i = 0; i < images.size(); ++i)
        images[i]->anchoredPosition = {screenPosition + (image_width + image_gap) * i, 0};
}

void CarouselView::Update() {
    const int n = int(images.size());
    lerpTimer += float(Time::deltaTime());
    // Eases for a third of a second after lerpTimer is reset. lerpPosition is a positive distance,
    // hence the minus sign. The share of the remaining way grows with the timer, 30% in a frame at
    // 0.1 s and 90% at 0.3 s, so the page settles close to its target.
    if (lerpTimer < 0.333f) {
        lastScreenPosition =
            lastScreenPosition + (-lerpPosition - lastScreenPosition) * std::min(1.f, lerpTimer * 3);
        screenPosition = lastScreenPosition;
    }
    if (PlayerData::Mobile() && IsInteractable()) {
        const float x = Input::mousePosition().x;
        if (Input::GetMouseButtonDown(0)) {
            canSwipe = true;
            mousePositionStartX = x;
        }
        if (!Input::GetMouseButton(0)) {
            // With the finger up the pages return to the settled offset, which undoes a drag that
            // stayed below the threshold.
            screenPosition = lastScreenPosition;
        } else if (canSwipe) {
            mousePositionEndX = x;
            dragAmount = x - mousePositionStartX;
            screenPosition = lastScreenPosition + dragAmount;
        }
    }
    // The page turns as soon as the drag passes the threshold, with the finger still down.
    // Clearing canSwipe then ignores the rest of the drag, so one press turns one page at most.
    if (std::fabs(dragAmount) > swipeThrustHold && canSwipe) {
        canSwipe = false;
        // The dragged offset becomes the start of the easing; otherwise the page would jump back
        // before sliding on.
        lastScreenPosition = screenPosition;
        // With no pages, index 0 is not below 0, so a left drag only restarts the timer.
        // OnSwipeComplete would raise the index there, since 0 + 1 differs from 0.
        if (current_index < n)
            OnSwipeComplete();
        else if (dragAmount < 0)
            lerpTimer = 0;
        else
            OnSwipeComplete();
    }
    PlacePages();
    if (prevBtn) prevBtn->gameObject().SetActive(current_index > 0);
    if (nextBtn) nextBtn->gameObject().SetActive(current_index < n - 1);
}

// Dragging right goes back a page and dragging left goes on; at either end the index stays and the
// page eases back. With three pages 320 apart, a left drag past the threshold on page 1 gives
// index 2 and lerpPosition 640, so Update eases towards -640.
void CarouselView::OnSwipeComplete() {
    const int n = int(images.size());
    lastScreenPosition = screenPosition;
    const bool past = std::fabs(dragAmount) > swipeThrustHold;
    if (dragAmount > 0) {
        if (!past) {
            lerpTimer = 0;
        } else if (current_index == 0) {
            lerpPosition = 0;
            lerpTimer = 0;
        } else {
            current_index = std::max(0, current_index - 1);
            lerpTimer = 0;
            lerpPosition = (image_width + image_gap) * current_index;
        }
    } else {
        lerpTimer = 0;
        if (past) {
            if (current_index + 1 != n) ++current_index;
            lerpPosition = (image_width + image_gap) * current_index;
        }
    }
    dragAmount = 0;
}

// Jumps without a slide: both offsets are set to the target, so the restarted easing has no way
// left to cover. The value is not clamped here or in GoToIndexSmooth, so callers must pass an
// existing page.
void CarouselView::GoToIndex(int value) {
    current_index = value;
    lerpTimer = 0;
    lerpPosition = (image_width + image_gap) * value;
    screenPosition = lastScreenPosition = -lerpPosition;
    PlacePages();
}

// Leaves the offsets alone, so Update slides from wherever the pages are now.
void CarouselView::GoToIndexSmooth(int value) {
    current_index = value;
    lerpTimer = 0;
    lerpPosition = (image_width + image_gap) * value;
}

// ---- SelectablePanel

void SelectablePanel::Awake() {
    Selectable::Awake();
    backImg = gameObject().GetComponent<Image>();
}

void SelectablePanel::OnPointerEnter(PointerEventData& e) {
    Selectable::OnPointerEnter(e);
    if (!IsInteractable()) return;
    OnMouseEnterEvent.Invoke(this);
    SetHovered(true);
}

void SelectablePanel::OnPointerExit(PointerEventData& e) {
    Selectable::OnPointerExit(e);
    // Unlike entering, leaving does not ask whether the panel is interactable, so one disabled
    // under the pointer still loses its hover.
    OnMouseExitEvent.Invoke(this);
    SetHovered(false);
    mockHovered = false;
}

void SelectablePanel::OnPointerClick(PointerEventData&) {
    // Listeners run before the toggle, so Selected() still gives them the state from before this
    // click.
    if (IsInteractable()) OnMouseClickEvent.Invoke(this);
    SetSelectedInternally(!Selected());
}

// The colour is written every frame, so one set on backImg from elsewhere lasts only until the
// next Update. Selection wins over hover.
void SelectablePanel::Update() {
    if (Selected())
        HighlightSelected();
    else if (Hovered())
        HighlightHovered();
    else
        HighlightNone();
}

void SelectablePanel::HighlightNone() {
    if (backImg) backImg->color = baseColor;
}
void SelectablePanel::HighlightHovered() {
    if (backImg) backImg->color = hoverColor;
}
void SelectablePanel::HighlightSelected() {
    if (backImg) backImg->color = selectedColor;
}

// ---- UIClickHandler

Sequence UIClickHandler::HoldWait() {
    co_await WaitForSeconds(clickTimeLimit);
    const Vector2 now = Input::mousePosition();
    // A hold counts only if the press was not ended meanwhile and the pointer is less than 1 away
    // from where it went down: an offset of (0.6, 0.6) is about 0.85 and passes, (1, 0) does not.
    if (mouseInitObj == this && std::hypot(now.x - mouseInitPos.x, now.y - mouseInitPos.y) < 1)
        mouseBtnHold.Invoke();
}

void UIClickHandler::StopHold() {
    holdWait.Stop();
    mouseInitObj = nullptr;
}

void UIClickHandler::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    mouseBtnPressed.Invoke();
    mouseInitObj = this;
    mouseInitPos = e.position;
    mouseInitTime = Time::time();
    // A new press restarts the wait, so no two waits run for this handler at once.
    holdWait.Stop();
    holdWait = StartSequence(HoldWait());
}

void UIClickHandler::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    mouseBtnReleased.Invoke();
    if (mouseInitObj == this) StopHold();
}

void UIClickHandler::OnPointerClick(PointerEventData& e) {
    // clickTimeLimit divides clicks from holds: a press that lasted this long is left to HoldWait
    // and gives no click.
    if (Time::time() - mouseInitTime >= clickTimeLimit) return;
    switch (e.button) {
        case PointerButton::Left:
            leftClick.Invoke();
            break;
        case PointerButton::Right:
            rightClick.Invoke();
            break;
        case PointerButton::Middle:
            middleClick.Invoke();
            break;
    }
}

void UIClickHandler::OnPointerEnter(PointerEventData& e) {
    Selectable::OnPointerEnter(e);
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
    mouseEnter.Invoke();
}

void UIClickHandler::OnPointerExit(PointerEventData& e) {
    Selectable::OnPointerExit(e);
    mouseExit.Invoke();
    // Leaving the handler cancels a pending hold, even with the button still down.
    if (mouseInitObj == this) StopHold();
}

void UIClickHandler::OnDestroy() {
    // Keeps mouseInitObj from pointing at a destroyed handler.
    if (mouseInitObj == this) mouseInitObj = nullptr;
}

// ---- MultiplatformScrollRect

void MultiplatformScrollRect::Start() {
    ScrollRect::Start();
    if (PlayerData::Mobile()) {
        movementType = MovementType::Elastic;
        elasticity = 0.1f;
        inertia = true;
        decelerationRate = 0.135f;
    } else {
        movementType = MovementType::Clamped;
        elasticity = 0;
        inertia = false;
        decelerationRate = 0;
        // Horizontal is tested first, so a view that scrolls both ways gets the negative
        // sensitivity.
        if (horizontal)
            scrollSensitivity = -50;
        else if (vertical)
            scrollSensitivity = 50;
    }
}

// Despite the flag's name this happens at every enable, not just the first: back to the left end
// (0), or to the top (1) for a vertical view.
void MultiplatformScrollRect::OnEnable() {
    if (!restartScrollOnStart) return;
    if (horizontal)
        SetHorizontalNormalizedPosition(0);
    else if (vertical)
        SetVerticalNormalizedPosition(1);
}

// Off mobile, a view that is not horizontal ignores drags. The three drag handlers all ask here,
// so a drag is passed on from begin to end or not at all.
bool MultiplatformScrollRect::DragsReachIt() const {
    return PlayerData::Mobile() || horizontal;
}

void MultiplatformScrollRect::OnBeginDrag(PointerEventData& e) {
    if (DragsReachIt()) ScrollRect::OnBeginDrag(e);
}
void MultiplatformScrollRect::OnDrag(PointerEventData& e) {
    if (DragsReachIt()) ScrollRect::OnDrag(e);
}
void MultiplatformScrollRect::OnEndDrag(PointerEventData& e) {
    if (DragsReachIt()) ScrollRect::OnEndDrag(e);
}

// ---- RoundedButton

void RoundedButton::Awake() {
    Initialize();
    UpdateColors();
}

void RoundedButton::Initialize() {
    title = nullptr;
    for (auto& child : gameObject().children())
        if ((title = child->GetComponentInChildren<Text>())) break;
    icon = gameObject().children().empty() ? nullptr : gameObject().children().front()->GetComponent<Image>();
    image = gameObject().GetComponent<Image>();
    outline = gameObject().GetComponent<Outline>();
    relatedButton = gameObject().GetComponent<Button>();
    initialized = true;
}

// Takes the present colours as the resting ones, so call it while the button is at rest; in
// mid-highlight the blend would be kept as normal. Looking the parts up again picks up children
// changed since Awake.
void RoundedButton::UpdateColors() {
    Initialize();
    if (image) colorNormal = image->color;
    if (outline) colorHighlight = outline->effectColor;
    if (title) textStartingColor = title->color;
    if (icon) textStartingColor = icon->color;
}

void RoundedButton::SetTextColor(Color c) {
    if (title) title->color = c;
    if (icon) icon->color = c;
}

bool RoundedButton::IsSelected() const {
    EventSystem* events = EventSystem::current();
    return events && events->currentSelectedGameObject() == &gameObject();
}

void RoundedButton::OnPointerEnter(PointerEventData&) {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

void RoundedButton::OnPointerExit(PointerEventData&) {
    if (IsSelected()) EventSystem::current()->SetSelectedGameObject(nullptr);
}

void RoundedButton::Update() {
    // The enabled or disabled look is applied only when the flag flips; between flips the blend
    // below owns the colours.
    if (isEnabled != oldIsEnabled) {
        if (isEnabled) {
            if (relatedButton) relatedButton->interactable = true;
            if (image) image->color = colorNormal;
            if (outline) outline->effectColor = colorHighlight;
            SetTextColor(textStartingColor);
        } else {
            if (relatedButton) relatedButton->interactable = false;
            if (outline) outline->effectColor = kGrey;
            SetTextColor(kGrey);
            if (image) image->color = colorNormal;
        }
        oldIsEnabled = isEnabled;
    }
    if (!isEnabled) return;
    const float step = float(Time::deltaTime()) * 7;
    // As the image blends to colorHighlight the text blends to colorNormal, so they stay apart. A
    // full blend takes 1/7 of a second.
    if (IsSelected() && relatedButton && relatedButton->interactable) {
        if (_color < 1) {
            _color = std::clamp(_color + step, 0.f, 1.f);
            if (image) image->color = Color::Lerp(colorNormal, colorHighlight, _color);
            SetTextColor(Color::Lerp(colorHighlight, colorNormal, _color));
        }
    } else if (_color > 0) {
        _color = std::clamp(_color - step, 0.f, 1.f);
        if (image) image->color = Color::Lerp(colorNormal, colorHighlight, _color);
        SetTextColor(Color::Lerp(textStartingColor, colorNormal, _color));
    }
}

// Puts the resting look back, so a button hidden in mid-highlight does not reappear lit. With
// oldIsEnabled true, a button whose isEnabled is false differs again at the next Update and is
// greyed anew.
void RoundedButton::OnDisable() {
    _color = 0;
    SetTextColor(textStartingColor);
    if (image) image->color = colorNormal;
    oldIsEnabled = true;
}

void RoundedButton::DebugExample() {
    if (Engine* engine = Engine::Current()) engine->LoadScene("DemoScene");
}

// ---- AutoScroll, HideableCanvas, TextFieldEnter, DisableExplanations

void AutoScroll::Start() {
    scrollRect = gameObject().GetComponent<ScrollRect>();
    if (!scrollRect) return;
    const Vector2 now = scrollRect->normalizedPosition();
    // Normalised positions run from 0 at the left to 1 at the top; an axis without its start flag
    // begins where the view is now.
    startingPos = {startLeft ? 0.f : now.x, startTop ? 1.f : now.y};
}

void AutoScroll::Update() {
    if (!autoMoving || !scrollRect) return;
    // The first press hands the view over to the player, and nothing here starts the motion again.
    if (Input::GetMouseButtonDown(0)) {
        autoMoving = false;
        return;
    }
    // The trip takes 1 / speed seconds, so 10 at a speed of 0.1. Once t is 1 the view is still
    // held at finalPos each frame until a press.
    t = std::clamp(t + speed * float(Time::deltaTime()), 0.f, 1.f);
    scrollRect->SetNormalizedPosition(
        {startingPos.x + (finalPos.x - startingPos.x) * t, startingPos.y + (finalPos.y - startingPos.y) * t});
}

void HideableCanvas::Start() {
    rect = RectTransform::Of(&gameObject());
    rect->anchoredPosition = hiddenPosition;
}

void HideableCanvas::Update() {
    if (!rect) return;
    // The share of the remaining way covered this frame, 0.5 at speed 10 and 0.05 s. The cap at 1
    // makes a long frame land on the target instead of passing it.
    const float k = std::min(1.f, speed * float(Time::deltaTime()));
    const Vector2 target = showing ? showingPosition : hiddenPosition;
    Vector2& p = rect->anchoredPosition;
    p = {p.x + (target.x - p.x) * k, p.y + (target.y - p.y) * k};
}

void TextFieldEnter::FocusThisItem() {
    if (EventSystem* events = EventSystem::current()) events->SetSelectedGameObject(&gameObject());
}

void TextFieldEnter::Update() {
    EventSystem* events = EventSystem::current();
    // Requires the selection, so with several fields on a screen only the focused one answers
    // Return.
    if (events && events->GetKeyDown(Keys::Return) && events->currentSelectedGameObject() == &gameObject())
        pressedEnter.Invoke();
}

void DisableExplanations::Update() {
    if (Input::GetMouseButtonDown(0)) gameObject().SetActive(false);
}

// ---- FitParentWidth

void FitParentWidth::Update() {
    RectTransform* rect = RectTransform::Of(&gameObject());
    RectTransform* parent = rect->parentRect();
    if (!parent || rect->sizeDelta.x <= 0) return;
    // Only ever shrinks: a parent 800 wide with margin 20 leaves 760, so a width of 1000 gets
    // scale 0.76 and a width of 500 stays at 1.
    const float scale = std::clamp((parent->size().x - 2 * margin) / rect->sizeDelta.x, 0.f, 1.f);
    rect->transform().localScale = {scale, scale, 1};
    // The height is divided by the scale because scaling shrinks it again: in a parent 380 high at
    // 0.76 it becomes 500 and shows as 380.
    if (fillHeight && scale > 0 && rect->sizeDelta.y != parent->size().y / scale)
        rect->sizeDelta.y = parent->size().y / scale;
}

// ---- FitGridColumns

void FitGridColumns::Update() {
    auto* grid = gameObject().GetComponent<GridLayoutGroup>();
    RectTransform* parent = RectTransform::Of(&gameObject())->parentRect();
    if (!grid || !parent) return;
    // The parent's room, not the grid's own width: a parent's layout never makes a child narrower
    // than the columns it has now.
    float room = parent->size().x - grid->padding.left - grid->padding.right + grid->spacing.x;
    if (auto* around = parent->gameObject().GetComponent<LayoutGroup>())
        room -= around->padding.left + around->padding.right;
    // The room includes one extra spacing because n columns have only n - 1 gaps. A free width of
    // 980 with cells of 100 and spacing 10 gives 990 / 110 = 9 columns; without it 980 / 110 would
    // give 8. Too little room still leaves one column.
    const int columns =
        std::max(1, static_cast<int>(std::floor(room / (grid->cellSize.x + grid->spacing.x))));
    grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    grid->constraintCount = columns;
}

// ---- DynamicDropDownReplace, DynamicTextReplace

void DynamicDropDownReplace::Awake() {
    dropDown = gameObject().GetComponent<Dropdown>();
}

void DynamicDropDownReplace::OnEnable() {
    // A negative subscription_ means none is held, so enabling twice does not subscribe twice.
    if (LocalizationManager* manager = LocalizationManager::Instance(); manager && subscription_ < 0)
        subscription_ = manager->OnLoadLocalization.Subscribe([this] { UpdateDropDown(); });
}

void DynamicDropDownReplace::OnDisable() {
    if (LocalizationManager* manager = LocalizationManager::instance; manager && subscription_ >= 0)
        manager->OnLoadLocalization.Unsubscribe(subscription_);
    subscription_ = -1;
}

void DynamicDropDownReplace::UpdateDropDown() {
    if (!dropDown || optionsKeys.empty() || dropDown->options.empty()) return;
    // Keys and options pair up by index and the shorter list ends the loop, so options without a
    // key keep their text.
    for (size_t i = 0; i < optionsKeys.size() && i < dropDown->options.size(); ++i)
        dropDown->options[i].text = Localized(optionsKeys[i]);
    dropDown->RefreshShownValue();
}

void DynamicTextReplace::Awake() {
    textToUpdate = gameObject().GetComponent<Text>();
    if (!textToUpdate)
        Debug::LogError("DynamicTextReplace on " + gameObject().name + " has no text component");
}

void DynamicTextReplace::UpdateText() {
    // An empty search string would match at every position, so it is turned away here.
    if (!textToUpdate || stringToChange.empty()) return;
    std::string& text = textToUpdate->text;
    // The search resumes behind the inserted text; otherwise replacing "a" with "aa" would find
    // its own result and never end.
    for (size_t at = text.find(stringToChange); at != std::string::npos;
         at = text.find(stringToChange, at + stringToChangeTo.size()))
        text.replace(at, stringToChange.size(), stringToChangeTo);
}

}  // namespace kyx
