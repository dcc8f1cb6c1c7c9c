/*
 * Builds ready-made widget trees out of game objects, rects, graphics and controls. A Placement
 * goes through CreateRect, and CreateImage and CreateText put their graphic on the object it
 * makes; the larger builders nest these calls and hang the control component on the outer object.
 * Children that must follow their parent's size start from a default Placement and are re-anchored
 * afterwards. Font sizes, boxes and handles are fractions of the height asked for, worked out once
 * at creation, so a later resize does not update them.
 */
#include "engine/ui/UIFactory.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"

namespace kyx::UIFactory {
namespace {
const Color kField{0.95f, 0.95f, 0.97f, 1};
const Color kDarkText{0.12f, 0.12f, 0.14f, 1};
const Color kTrack{0.3f, 0.31f, 0.36f, 1};
const Color kAccent{0.24f, 0.45f, 0.78f, 1};
}  // namespace

Canvas* CreateCanvas(const std::string& name, Vector2 reference, int sortingOrder) {
    return MakeCanvas(*GameObject::Create(name), reference, sortingOrder);
}

Canvas* MakeCanvas(GameObject& root, Vector2 reference, int sortingOrder) {
    auto* canvas = root.AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    auto* scaler = root.AddComponent<CanvasScaler>();
    scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = reference;
    scaler->matchWidthOrHeight = 0.5f;
    root.AddComponent<GraphicRaycaster>();
    return canvas;
}

// Minimum and preferred height get the same value, so the layout has no smaller one to squeeze the
// entry to. This matters in lists such as CreateScrollView's, whose layout controls the heights of
// its children.
void KeepHeight(GameObject* entry, float height) {
    auto* size = entry->AddComponent<LayoutElement>();
    size->minHeight = size->preferredHeight = height;
}

// Both anchors sit on one point, so sizeDelta is the full size and not a difference from the
// parent's. Builders that want a stretched rect overwrite the anchors after this call.
RectTransform* CreateRect(GameObject* parent, const std::string& name, const Placement& at) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(o);
    rt->anchorMin = rt->anchorMax = at.anchor;
    rt->pivot = at.pivot;
    rt->anchoredPosition = at.position;
    rt->sizeDelta = at.size;
    return rt;
}

RectTransform* Stretched(GameObject* parent, const std::string& name) {
    GameObject* o = GameObject::Create(name, parent);
    auto* rt = RectTransform::Of(o);
    rt->Stretch();
    return rt;
}

Image* CreateImage(GameObject* parent, const std::string& name, Color color, const Placement& at) {
    auto* image = CreateRect(parent, name, at)->gameObject().AddComponent<Image>();
    image->color = color;
    return image;
}

Text* CreateText(GameObject* parent, const std::string& name, const std::string& text, float fontSize,
                 const Placement& at, Color color, TextAnchor alignment) {
    auto* t = CreateRect(parent, name, at)->gameObject().AddComponent<Text>();
    t->text = text;
    t->fontSize = fontSize;
    t->color = color;
    t->alignment = alignment;
    return t;
}

// y is negated because anchored positions grow upwards. TopCentre(20) gives position {0, -20} and
// size {360, 48} with the pivot on the top edge, so the widget covers 20 to 68 units below the
// parent's top.
Placement TopCentre(float y, float w, float h) {
    return {{0.5f, 1}, {0, -y}, {w, h}, {0.5f, 1}};
}

// The text starts empty, so rich text is already off when the caller assigns the real string.
Text* CreatePlainText(GameObject* parent, const std::string& name, float fontSize, const Placement& at,
                      Color color, TextAnchor alignment) {
    Text* text = CreateText(parent, name, "", fontSize, at, color, alignment);
    text->richText = false;
    return text;
}

Button* CreateButton(GameObject* parent, const std::string& name, const std::string& label,
                     const Placement& at, Color background) {
    Image* bg = CreateImage(parent, name, background, at);
    auto* button = bg->gameObject().AddComponent<Button>();
    button->targetGraphic = bg;
    // The label takes 0.45 of the button's height, 18 for a height of 40. Its default Placement is
    // a mere starting point, since Stretch then fits it to the background.
    Text* t = CreateText(&bg->gameObject(), "Text", label, at.size.y * 0.45f, {}, Color::White());
    RectTransform::Of(&t->gameObject())->Stretch();
    return button;
}

InputField* CreateInputField(GameObject* parent, const std::string& name, const std::string& placeholder,
                             const Placement& at, InputField::ContentType type) {
    Image* bg = CreateImage(parent, name, kField, at);
    auto* field = bg->gameObject().AddComponent<InputField>();
    field->targetGraphic = bg;
    field->contentType = type;
    RectTransform* area = Stretched(&bg->gameObject(), "Text Area");
    // Insets of 10 at the sides and 4 above and below: a 160 x 40 field leaves 140 x 32 for the
    // text, and the mask on this area clips what runs past it.
    area->SetOffsetMin({10, 4});
    area->SetOffsetMax({-10, -4});
    area->gameObject().AddComponent<RectMask2D>();
    Text* hint = CreateText(&area->gameObject(), "Placeholder", placeholder, at.size.y * 0.45f, {},
                            {0.5f, 0.5f, 0.55f, 1}, TextAnchor::MiddleLeft);
    RectTransform::Of(&hint->gameObject())->Stretch();
    hint->fontStyle = FontStyle::Italic;
    hint->enableWordWrapping = false;
    Text* text =
        CreateText(&area->gameObject(), "Text", "", at.size.y * 0.45f, {}, kDarkText, TextAnchor::MiddleLeft);
    // Text and placeholder fill the same area with the same font size and alignment, so typed text
    // appears exactly where the hint stood.
    RectTransform::Of(&text->gameObject())->Stretch();
    text->enableWordWrapping = false;
    // Tags a user types stay visible as characters instead of changing the style.
    text->richText = false;
    field->textComponent = text;
    field->placeholder = hint;
    return field;
}

Toggle* CreateToggle(GameObject* parent, const std::string& name, const std::string& label,
                     const Placement& at, bool on) {
    RectTransform* root = CreateRect(parent, name, at);
    float box = at.size.y;
    // The box is a square as high as the row. With a centred pivot, box / 2 puts its left edge on
    // the row's left edge: in a row 40 high the centre is at 20, the box covers 0 to 40 and the
    // checkmark is 24 wide.
    Image* bg = CreateImage(&root->gameObject(), "Background", kField, {{0, 0.5f}, {box / 2, 0}, {box, box}});
    Image* mark = CreateImage(&bg->gameObject(), "Checkmark", kAccent,
                              {{0.5f, 0.5f}, {0, 0}, {box * 0.6f, box * 0.6f}});
    Text* t = CreateText(&root->gameObject(), "Label", label, box * 0.6f, {}, Color::White(),
                         TextAnchor::MiddleLeft);
    auto* trt = RectTransform::Of(&t->gameObject());
    trt->Stretch();
    // The label begins 10 units right of the box, at 50 in a row 40 high.
    trt->SetOffsetMin({box + 10, 0});
    auto* toggle = root->gameObject().AddComponent<Toggle>();
    toggle->targetGraphic = bg;
    toggle->graphic = mark;
    // A hit area over the whole row.
    auto* hit = root->gameObject().AddComponent<Image>();
    hit->color = Color::Clear();
    // The starting state is set without notifying, as building a screen is not a user's change.
    // The checkmark is then switched by hand to agree with it.
    toggle->SetIsOnWithoutNotify(on);
    mark->gameObject().SetActive(on);
    return toggle;
}

Slider* CreateSlider(GameObject* parent, const std::string& name, const Placement& at, float min, float max,
                     float value) {
    RectTransform* root = CreateRect(parent, name, at);
    auto* hit = root->gameObject().AddComponent<Image>();
    hit->color = Color::Clear();
    Image* track = CreateImage(&root->gameObject(), "Background", kTrack, {});
    auto* trt = RectTransform::Of(&track->gameObject());
    // The track takes the middle 30% of the height, 12 units of a slider 40 high. The fill area
    // below uses the same anchors so that the fill lies exactly over the track.
    trt->anchorMin = {0, 0.35f};
    trt->anchorMax = {1, 0.65f};
    trt->sizeDelta = {0, 0};
    RectTransform* fillArea = Stretched(&root->gameObject(), "Fill Area");
    fillArea->anchorMin = {0, 0.35f};
    fillArea->anchorMax = {1, 0.65f};
    Image* fill = CreateImage(&fillArea->gameObject(), "Fill", kAccent, {});
    auto* frt = RectTransform::Of(&fill->gameObject());
    frt->anchorMin = {0, 0};
    frt->anchorMax = {0.5f, 1};
    frt->sizeDelta = {0, 0};
    RectTransform* handleArea = Stretched(&root->gameObject(), "Handle Slide Area");
    Image* handle = CreateImage(&handleArea->gameObject(), "Handle", Color::White(), {});
    auto* hrt = RectTransform::Of(&handle->gameObject());
    hrt->anchorMin = {0.5f, 0};
    hrt->anchorMax = {0.5f, 1};
    // The anchors share one x, so this is the handle's real width, 24 for a height of 40. They
    // span the parent in y, where 0 means full height.
    hrt->sizeDelta = {at.size.y * 0.6f, 0};
    auto* slider = root->gameObject().AddComponent<Slider>();
    slider->targetGraphic = handle;
    slider->fillRect = frt;
    slider->handleRect = hrt;
    slider->minValue = min;
    slider->maxValue = max;
    // The value goes in last, once the rects and the range are in place, so it is applied to the
    // range asked for and not to the component's defaults. Listeners are not told.
    slider->SetValueWithoutNotify(value);
    return slider;
}

Dropdown* CreateDropdown(GameObject* parent, const std::string& name, const std::vector<std::string>& options,
                         const Placement& at) {
    Image* bg = CreateImage(parent, name, kField, at);
    auto* dropdown = bg->gameObject().AddComponent<Dropdown>();
    dropdown->targetGraphic = bg;
    Text* caption =
        CreateText(&bg->gameObject(), "Label", "", at.size.y * 0.45f, {}, kDarkText, TextAnchor::MiddleLeft);
    auto* crt = RectTransform::Of(&caption->gameObject());
    crt->Stretch();
    crt->SetOffsetMin({10, 0});
    // Keeps the caption clear of the arrow, which is 20 wide and centred 15 from the right edge,
    // so it covers the strip from 25 to 5 units before that edge.
    crt->SetOffsetMax({-30, 0});
    caption->richText = false;
    Text* arrow = CreateText(&bg->gameObject(), "Arrow", "\u25BC", at.size.y * 0.35f,
                             {{1, 0.5f}, {-15, 0}, {20, at.size.y}}, kDarkText);
    (void)arrow;
    dropdown->captionText = caption;
    // List items copy the closed field's height and font size, so an option looks the same in the
    // list as in the caption.
    dropdown->itemHeight = at.size.y;
    dropdown->itemFontSize = at.size.y * 0.45f;
    dropdown->AddOptions(options);
    return dropdown;
}

ScrollRect* CreateScrollView(GameObject* parent, const std::string& name, const Placement& at) {
    Image* bg = CreateImage(parent, name, {0.1f, 0.1f, 0.12f, 0.8f}, at);
    auto* scroll = bg->gameObject().AddComponent<ScrollRect>();
    RectTransform* viewport = Stretched(&bg->gameObject(), "Viewport");
    // Leaves a strip at the right exactly as wide as the 16-unit scrollbar made below.
    viewport->SetOffsetMax({-16, 0});
    viewport->gameObject().AddComponent<RectMask2D>();
    auto* vhit = viewport->gameObject().AddComponent<Image>();
    vhit->color = Color::Clear();
    RectTransform* content =
        CreateRect(&viewport->gameObject(), "Content", {{0.5f, 1}, {0, 0}, {0, 0}, {0.5f, 1}});
    // Replaces CreateRect's single anchor point with the viewport's whole top edge. The width now
    // follows the viewport, and with the pivot at the top the content grows downwards as entries
    // are added.
    content->anchorMin = {0, 1};
    content->anchorMax = {1, 1};
    auto* layout = content->gameObject().AddComponent<VerticalLayoutGroup>();
    layout->childForceExpandHeight = false;
    layout->childControlHeight = true;
    layout->spacing = 4;
    layout->padding = {6, 6, 6, 6};
    auto* fitter = content->gameObject().AddComponent<ContentSizeFitter>();
    // The content's height comes from its entries: two entries kept at 40 give 6 + 40 + 4 + 40 + 6
    // = 96 with the padding and spacing above.
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    Image* bar =
        CreateImage(&bg->gameObject(), "Scrollbar Vertical", kTrack, {{1, 0.5f}, {0, 0}, {16, 0}, {1, 0.5f}});
    auto* brt = RectTransform::Of(&bar->gameObject());
    // Stretches the bar over the full height. Its x anchors stay equal, so the width of 16 from
    // the Placement still holds.
    brt->anchorMin = {1, 0};
    brt->anchorMax = {1, 1};
    RectTransform* slide = Stretched(&bar->gameObject(), "Sliding Area");
    Image* handle = CreateImage(&slide->gameObject(), "Handle", {0.7f, 0.7f, 0.75f, 1}, {});
    auto* hrt = RectTransform::Of(&handle->gameObject());
    hrt->anchorMin = {0, 0};
    hrt->anchorMax = {1, 1};
    hrt->sizeDelta = {0, 0};
    auto* scrollbar = bar->gameObject().AddComponent<Scrollbar>();
    scrollbar->handleRect = hrt;
    scrollbar->targetGraphic = handle;
    scrollbar->direction = SliderDirection::BottomToTop;
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->verticalScrollbar = scrollbar;
    return scroll;
}

}  // namespace kyx::UIFactory
