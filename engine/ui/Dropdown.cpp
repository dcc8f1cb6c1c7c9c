/*
 * Shows the chosen option in a caption and, when clicked, builds a popup list from ordinary UI
 * objects under the root canvas. Show creates a full-canvas blocker and the list; a click on an
 * item sets the value and hides the list, a click on the blocker just hides it. Hide destroys both
 * objects, so the list is built afresh on each opening and picks up the current options. Value
 * changes go through Set, which clamps, updates the caption and then notifies.
 */
#include "engine/ui/Dropdown.h"

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace kyx {

void Dropdown::Start() {
    RefreshShownValue();
}

void Dropdown::OnDisable() {
    Selectable::OnDisable();
    // The list hangs off the root canvas, so it would outlive a dropdown destroyed while open.
    Hide();
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
    for (auto& t : texts) options.push_back({t, nullptr});
    RefreshShownValue();
}

void Dropdown::ClearOptions() {
    options.clear();
    // Reset directly rather than through Set, so clearing does not invoke onValueChanged.
    value_ = 0;
    RefreshShownValue();
}

// Clamps to the options: 9 with three options becomes 2, and an empty list gives 0. Listeners are
// called last, so they see the new value and caption, and not at all when the clamped value is
// unchanged.
void Dropdown::Set(int v, bool notify) {
    if (options.empty())
        v = 0;
    else
        v = std::clamp(v, 0, static_cast<int>(options.size()) - 1);
    bool changed = v != value_;
    value_ = v;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::RefreshShownValue() {
    // With an empty list value_ is 0 but no option exists, so the caption is blanked.
    const OptionData* o = (value_ >= 0 && value_ < static_cast<int>(options.size()))
                              ? &options[static_cast<size_t>(value_)]
                              : nullptr;
    if (captionText) captionText->text = o ? o->text : std::string();
    if (captionImage) {
        captionImage->sprite = o ? o->image : nullptr;
        captionImage->enabled();
    }
}

void Dropdown::OnPointerClick(PointerEventData& e) {
    if (e.button == PointerButton::Left) OnSubmit();
}

void Dropdown::OnSubmit() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    if (IsExpanded())
        Hide();
    else
        Show();
}

void Dropdown::Show() {
    if (IsExpanded() || options.empty()) return;
    RectTransform* self = RectTransform::Of(&gameObject());
    Canvas* canvas = self->canvas();
    if (!canvas) return;
    // The root canvas holds the list so it draws over everything on it.
    while (!canvas->isRootCanvas() && canvas->gameObject().parent())
        if (auto* up = canvas->gameObject().parent()->GetComponent<RectTransform>(); up && up->canvas())
            canvas = up->canvas();
        else
            break;
    GameObject* root = &canvas->gameObject();
    Vector2 canvasSize = canvas->canvasSize();

    // WalkDrawn and HitTree take children in order, so the blocker has to come before the list to
    // lie beneath it. Its image is transparent yet still takes the click, because hit testing
    // ignores colour.
    blocker_ = GameObject::Create("Blocker", root);
    RectTransform::Of(blocker_)->Stretch();
    auto* shade = blocker_->AddComponent<Image>();
    shade->color = Color::Clear();
    blocker_->AddComponent<Button>()->onClick.AddListener([this] { Hide(); });

    Rect own = self->CanvasRect();
    // At least one row and at most as many as there are options: 10 options with a limit of 6 show
    // 6, a limit of 0 shows 1.
    int shown = std::min(static_cast<int>(options.size()), std::max(1, maxVisibleItems));
    float height = itemHeight * static_cast<float>(shown);
    list_ = GameObject::Create("Dropdown List", root);
    auto* lrt = RectTransform::Of(list_);
    // Anchored to the canvas's lower left corner with the pivot at the list's top left, so the
    // position below is simply that corner in canvas units.
    lrt->anchorMin = lrt->anchorMax = {0, 0};
    lrt->pivot = {0, 1};
    float top = own.y;  // below the dropdown
    // With 6 rows of 30 the list is 180 high. A dropdown at y 100, 40 high, has no room below, so
    // the top becomes 100 + 40 + 180 = 320. If neither side fits, the list stays below.
    if (top - height < 0 && own.y + own.height + height <= canvasSize.y)
        top = own.y + own.height + height;  // above when no room
    lrt->anchoredPosition = {own.x, top};
    lrt->sizeDelta = {own.width, height};
    list_->AddComponent<Image>()->color = listColor;
    // Items sit on a content rectangle inside a clipped viewport, scrolled when they do not all fit.
    GameObject* viewport = GameObject::Create("Viewport", list_);
    RectTransform::Of(viewport)->Stretch();
    viewport->AddComponent<RectMask2D>();
    GameObject* content = GameObject::Create("Content", viewport);
    auto* crt = RectTransform::Of(content);
    // Spans the viewport's width and hangs from its top, so a positive y slides the rows up, which
    // is how the list is scrolled.
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    crt->sizeDelta = {0, itemHeight * static_cast<float>(options.size())};
    crt->anchoredPosition = {0, 0};
    if (static_cast<int>(options.size()) > shown) {
        auto* scroll = list_->AddComponent<ScrollRect>();
        scroll->content = crt;
        scroll->viewport = RectTransform::Of(viewport);
        scroll->horizontal = false;
        scroll->movementType = ScrollRect::MovementType::Clamped;
        scroll->scrollSensitivity = itemHeight;
        // Open with the chosen option in view.
        float top = itemHeight * static_cast<float>(std::max(0, value_ - shown / 2));
        // Option 9 of 10 with 6 shown and rows of 30 asks for (9 - 3) * 30 = 180, but is capped at
        // (10 - 6) * 30 = 120 so no gap opens under the last row.
        crt->anchoredPosition.y =
            std::min(top, itemHeight * static_cast<float>(options.size() - static_cast<size_t>(shown)));
    }
    for (size_t i = 0; i < options.size(); ++i) {
        GameObject* item = GameObject::Create("Item " + std::to_string(i) + ": " + options[i].text, content);
        auto* irt = RectTransform::Of(item);
        irt->anchorMin = {0, 1};
        irt->anchorMax = {1, 1};
        irt->pivot = {0.5f, 1};
        irt->sizeDelta = {0, itemHeight};
        // Rows go downwards from the top: the third, index 2, sits at -60 with rows of 30.
        irt->anchoredPosition = {0, -itemHeight * static_cast<float>(i)};
        auto* bg = item->AddComponent<Image>();
        bg->color = static_cast<int>(i) == value_ ? chosenItemColor : itemColor;
        auto* button = item->AddComponent<Button>();
        // Copied for the closure, so each button keeps its own row number.
        int index = static_cast<int>(i);
        button->onClick.AddListener([this, index] {
            SetValue(index);
            Hide();
        });
        GameObject* label = GameObject::Create("Item Label", item);
        auto* trt = RectTransform::Of(label);
        trt->Stretch();
        trt->SetOffsetMin({10, 0});
        trt->SetOffsetMax({-10, 0});
        auto* t = label->AddComponent<Text>();
        t->text = options[i].text;
        t->richText = false;
        t->font = itemFont;
        t->fontSize = itemFontSize;
        t->color = itemTextColor;
        t->alignment = TextAnchor::MiddleLeft;
        t->enableWordWrapping = false;
        // Sent once the row is fully set up, so a listener can override its colours, font or text.
        onItemShown.Invoke(*item, *t, index);
    }
}

void Dropdown::Hide() {
    if (list_) GameObject::Destroy(list_);
    if (blocker_) GameObject::Destroy(blocker_);
    // Cleared so that a second Hide does nothing, for example when the dropdown is disabled after
    // an item was clicked.
    list_ = nullptr;
    blocker_ = nullptr;
}

}  // namespace kyx
