/*
 * Edits one string with a caret, a selection, the clipboard and a character filter, and mirrors it
 * into a Text component. text_ is UTF-8 while caret_ and anchor_ count code points, so edits
 * decode, change and encode again, and both indices must stay between 0 and the decoded length.
 * The selection is the span between them, in either order. Typed and pasted characters go through
 * Insert and Accepts, and user edits end in Changed, which refreshes the display before listeners
 * hear of it. LateUpdate then slides the text to the caret, and InputCaret paints the caret and
 * highlight while the field has focus.
 */
#include "engine/ui/InputField.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/EventSystem.h"
#include "engine/render/RenderContext.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace kyx {
namespace {
bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}
// Covers Latin with its accented ranges, minus the multiplication and division signs that sit
// among them, and the basic Cyrillic block. Letters of other scripts are refused by the Name and
// Alphanumeric types and end a word.
bool IsLetter(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
           (c >= 0xC0 && c <= 0x24F && c != 0xD7 && c != 0xF7) || (c >= 0x400 && c <= 0x4FF);
}
bool IsWordChar(char32_t c) {
    return IsLetter(c) || IsDigit(c) || c == '_';
}
}  // namespace

std::u32string InputField::Codes() const {
    return Utf8::Decode(text_);
}

// One mask character per code point, so caret indices into text_ fit the masked string too.
std::string InputField::DisplayText() const {
    if (!isPassword()) return text_;
    return Utf8::Encode(std::u32string(Utf8::Length(text_), asteriskChar));
}

// Tells whether c may go into cur at index at, which must lie within 0..cur.size() because
// neighbours are read from it.
bool InputField::Accepts(char32_t c, const std::u32string& cur, int at) const {
    if (c < 0x20 && c != '\n' && c != '\t') return false;
    if (c == '\n' && lineType != LineType::MultiLineNewline) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Autocorrected:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            // A digit may not go in front of a leading minus: 3 typed at the start of -5 would
            // give 3-5.
            if (IsDigit(c)) return !(at == 0 && !cur.empty() && cur[0] == '-');
            return c == '-' && at == 0 && cur.find(U'-') == std::u32string::npos;
        case ContentType::DecimalNumber:
            if (IsDigit(c)) return !(at == 0 && !cur.empty() && cur[0] == '-');
            if (c == '-') return at == 0 && cur.find(U'-') == std::u32string::npos;
            // One separator in total, point or comma: after 1.5 a second of either kind is
            // refused.
            return (c == '.' || c == ',') && cur.find(U'.') == std::u32string::npos &&
                   cur.find(U',') == std::u32string::npos;
        case ContentType::Pin:
            return IsDigit(c);
        case ContentType::Alphanumeric:
            return IsLetter(c) || IsDigit(c);
        case ContentType::Name:
            if (IsLetter(c)) return true;
            if (c == ' ' || c == '\'' || c == '-') {
                // No leading separator and no two in a row.
                if (at == 0) return false;
                char32_t before = cur[static_cast<size_t>(at - 1)];
                return before != ' ' && before != '\'' && before != '-';
            }
            return false;
        case ContentType::EmailAddress: {
            // Letters and digits must be ASCII here, although IsLetter allows more.
            if (IsLetter(c) || IsDigit(c)) return c < 0x80;
            if (c == '@') return cur.find(U'@') == std::u32string::npos;
            if (c == '.') {
                // Both neighbours are checked, as the caret may stand in the middle: a dot next to
                // an existing dot is refused.
                bool afterDot = at > 0 && cur[static_cast<size_t>(at - 1)] == '.';
                bool beforeDot = static_cast<size_t>(at) < cur.size() && cur[static_cast<size_t>(at)] == '.';
                return !afterDot && !beforeDot;
            }
            return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~").find(c) != std::u32string_view::npos;
        }
    }
    return true;
}

// Builds the text one character at a time through the same filter as typing, dropping what is
// refused: 12-3 in an integer field becomes 123. The limit counts code points, and zero or less
// means none.
void InputField::SetTextWithoutNotify(const std::string& value) {
    std::u32string out;
    for (char32_t c : Utf8::Decode(value)) {
        if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
        if (Accepts(c, out, static_cast<int>(out.size()))) out.push_back(c);
    }
    text_ = Utf8::Encode(out);
    // The new text may be shorter, so both ends of the selection are pulled back inside it.
    caret_ = std::min(caret_, static_cast<int>(out.size()));
    anchor_ = std::min(anchor_, static_cast<int>(out.size()));
    Refresh();
}

void InputField::SetText(const std::string& value) {
    std::string before = text_;
    SetTextWithoutNotify(value);
    // Compared after filtering, so a value that filters down to the present text raises no event.
    if (text_ != before) onValueChanged.Invoke(text_);
}

// Drops the selection and restarts the blink, so the caret shows at once in its new place.
void InputField::SetCaretPosition(int p) {
    caret_ = anchor_ = std::clamp(p, 0, static_cast<int>(Codes().size()));
    blinkStart_ = Time::unscaledTime();
}

std::string InputField::SelectedText() const {
    auto cps = Codes();
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    return Utf8::Encode(std::u32string_view(cps).substr(static_cast<size_t>(a), static_cast<size_t>(b - a)));
}

void InputField::Start() {
    if (textComponent) {
        textComponent->richText = false;        // typed text is shown as typed
        textComponent->keepWordsWhole = false;  // the caret is placed by the set size
        // A single line slides sideways under the caret; wrapped, a long one left the box empty.
        if (lineType == LineType::SingleLine) textComponent->enableWordWrapping = false;
        GameObject* area = textComponent->gameObject().parent();
        // The parent gets the InputCaret that paints the selection, a new stretched child the one
        // that paints the caret. One already on the parent stops a second pair from being made.
        if (area && !area->GetComponent<InputCaret>()) {
            auto* selection = area->AddComponent<InputCaret>();
            selection->field = this;
            selection->selection = true;
            GameObject* caret = GameObject::Create("Caret", area);
            RectTransform::Of(caret)->Stretch();
            caret->AddComponent<InputCaret>()->field = this;
        }
    }
    Refresh();
}

// Selects the whole text, so the next typed character replaces it. The focus test keeps a repeated
// call from selecting it all again.
void InputField::ActivateInputField() {
    if (focused_ || !IsInteractable()) return;
    focused_ = true;
    anchor_ = 0;
    caret_ = static_cast<int>(Codes().size());
    blinkStart_ = Time::unscaledTime();
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!focused_) return;
    // Cleared before the event, so a listener that calls back in here returns at once and
    // onEndEdit does not fire twice.
    focused_ = false;
    anchor_ = caret_;
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnSelect() {
    Selectable::OnSelect();
    ActivateInputField();
}

void InputField::OnDeselect() {
    Selectable::OnDeselect();
    DeactivateInputField();
}

void InputField::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (e.button != PointerButton::Left || !IsInteractable()) return;
    // Activation selects everything, so it must come before the click places the caret.
    if (!focused_) ActivateInputField();
    int p = PositionFromPointer(e);
    if (e.clickCount >= 2) {
        // A double click selects the word.
        auto cps = Codes();
        // Grows both ways from the clicked gap while word characters follow: in "say hi", gap 5
        // gives 4 to 6. With no word character on either side the ends stay equal and nothing is
        // selected.
        int a = p, b = p;
        while (a > 0 && IsWordChar(cps[static_cast<size_t>(a - 1)])) --a;
        while (b < static_cast<int>(cps.size()) && IsWordChar(cps[static_cast<size_t>(b)])) ++b;
        anchor_ = a;
        caret_ = b;
    } else if (e.button == PointerButton::Left) {
        caret_ = p;
        anchor_ = p;
    }
    blinkStart_ = Time::unscaledTime();
}

void InputField::OnBeginDrag(PointerEventData& e) {
    OnDrag(e);
}

void InputField::OnDrag(PointerEventData& e) {
    if (!focused_ || e.button != PointerButton::Left) return;
    // The anchor stays where the press put it, so moving the caret alone stretches the selection.
    caret_ = PositionFromPointer(e);
}

// Tries each gap and keeps the one nearest the pointer's x; y plays no part. Without a text
// component or canvas the caret stays put. Every try measures the line again, so the cost grows
// faster than its length.
int InputField::PositionFromPointer(const PointerEventData& e) const {
    if (!textComponent) return caret_;
    RectTransform* rt = textComponent->rectTransform();
    Canvas* canvas = rt->canvas();
    if (!canvas) return caret_;
    Vector2 p = canvas->ScreenToCanvas(e.position);
    Rect r = rt->CanvasRect();
    // CaretX works in unscaled text units, so the offset is divided by the canvas scale first.
    float local = (p.x - r.x) / std::max(0.0001f, rt->CanvasScale().x);
    int n = static_cast<int>(Utf8::Length(DisplayText()));
    // The nearest gap between characters.
    int best = 0;
    float bestDist = 1e9f;
    // CaretX measures the component's own text, so that is swapped for the display string and put
    // back below. A return added in between would leave it swapped.
    std::string saved = textComponent->text;
    textComponent->text = DisplayText();
    for (int i = 0; i <= n; ++i) {
        float d = std::fabs(textComponent->CaretX(static_cast<size_t>(i)) - local);
        // With gaps at 0, 10 and 20 and the pointer at 14 the distances are 14, 4 and 6, so gap 1
        // wins. On a tie the left gap stays.
        if (d < bestDist) {
            bestDist = d;
            best = i;
        }
    }
    textComponent->text = saved;
    return best;
}

// Neither refreshes nor notifies; the callers do that. A string decoded before this call is out of
// date afterwards, which is why Insert decodes after it.
void InputField::DeleteSelection() {
    if (!HasSelection()) return;
    auto cps = Codes();
    int a = std::min(anchor_, caret_), b = std::max(anchor_, caret_);
    cps.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    text_ = Utf8::Encode(cps);
    caret_ = anchor_ = a;
}

void InputField::Insert(std::u32string_view typed) {
    if (readOnly) return;
    // Taken before the selection goes, so typing the same text over it counts as no change.
    std::string before = text_;
    DeleteSelection();
    auto cps = Codes();
    for (char32_t c : typed) {
        // Pasted Windows line ends thus shrink to a single newline.
        if (c == '\r') continue;
        // Checked after the selection is gone, so a full field still takes replacements: with a
        // limit of 5 and 2 characters selected, 2 fit. A refused character is skipped and the rest
        // go on, but the limit ends the loop.
        if (characterLimit > 0 && static_cast<int>(cps.size()) >= characterLimit) break;
        if (!Accepts(c, cps, caret_)) continue;
        cps.insert(cps.begin() + caret_, c);
        ++caret_;
    }
    anchor_ = caret_;
    text_ = Utf8::Encode(cps);
    if (text_ != before)
        Changed();
    else
        Refresh();
}

void InputField::Changed() {
    blinkStart_ = Time::unscaledTime();
    Refresh();
    onValueChanged.Invoke(text_);
}

void InputField::OnTextInput(std::string_view typed) {
    if (!focused_ || !IsInteractable()) return;
    Insert(Utf8::Decode(typed));
}

// True means the key was used here. Control combinations not handled by the first switch go on to
// the second, where control turns arrow steps into word jumps.
bool InputField::OnKeyDown(const KeyEvent& k) {
    if (!focused_ || !IsInteractable()) return false;
    auto cps = Codes();
    const int n = static_cast<int>(cps.size());
    auto move = [&](int to) {
        // The clamp lets callers pass one step beyond either end. With shift the anchor stays,
        // which extends the selection.
        caret_ = std::clamp(to, 0, n);
        if (!k.shift) anchor_ = caret_;
        blinkStart_ = Time::unscaledTime();
        Refresh();
        return true;
    };
    if (k.control) {
        switch (k.key) {
            case Keys::A:
                anchor_ = 0;
                caret_ = n;
                return true;
            case Keys::C:
                // A password is never copied or cut, yet the key still counts as used.
                if (!isPassword() && HasSelection()) Clipboard::Set(SelectedText());
                return true;
            case Keys::X:
                if (!isPassword() && HasSelection() && !readOnly) {
                    Clipboard::Set(SelectedText());
                    DeleteSelection();
                    Changed();
                }
                return true;
            case Keys::V:
                Insert(Utf8::Decode(Clipboard::Get()));
                return true;
            default:
                break;
        }
    }
    switch (k.key) {
        case Keys::Left: {
            // An arrow without shift collapses the selection to its near edge instead of stepping
            // from the caret.
            if (HasSelection() && !k.shift) return move(std::min(anchor_, caret_));
            int to = caret_ - 1;
            // Goes back to the start of a word: in "one two" from 7 it passes 6 and 5 and stops at
            // 4, where a space precedes the t.
            if (k.control)
                while (to > 0 && !(IsWordChar(cps[static_cast<size_t>(to)]) &&
                                   !IsWordChar(cps[static_cast<size_t>(to - 1)])))
                    --to;
            return move(to);
        }
        case Keys::Right: {
            if (HasSelection() && !k.shift) return move(std::max(anchor_, caret_));
            int to = caret_ + 1;
            // Goes forward to the end of a word: in "one two" from 0 it stops at 3, just before
            // the space.
            if (k.control)
                while (to < n && !(IsWordChar(cps[static_cast<size_t>(to - 1)]) &&
                                   !IsWordChar(cps[static_cast<size_t>(to)])))
                    ++to;
            return move(to);
        }
        case Keys::Home:
            return move(0);
        case Keys::End:
            return move(n);
        case Keys::Backspace:
            if (readOnly) return true;
            if (HasSelection())
                DeleteSelection();
            else if (caret_ > 0) {
                cps.erase(static_cast<size_t>(caret_ - 1), 1);
                text_ = Utf8::Encode(cps);
                // Both indices move together, otherwise a selection would appear. At the start of
                // the text nothing is removed and no event fires.
                anchor_ = --caret_;
            } else
                return true;
            Changed();
            return true;
        case Keys::Delete:
            if (readOnly) return true;
            if (HasSelection())
                DeleteSelection();
            else if (caret_ < n) {
                cps.erase(static_cast<size_t>(caret_), 1);
                text_ = Utf8::Encode(cps);
            } else
                return true;
            Changed();
            return true;
        case Keys::Return:
        case Keys::KeypadEnter:
            // In a multi-line field Return adds a line and control with Return submits; in the
            // other line types both submit.
            if (lineType == LineType::MultiLineNewline && !k.control) {
                Insert(U"\n");
                return true;
            }
            // Listeners get onSubmit first, then onEndEdit from the deactivation.
            onSubmit.Invoke(text_);
            DeactivateInputField();
            return true;
        case Keys::Escape:
            // Leaves with the text as edited; nothing is restored, and onEndEdit still fires.
            DeactivateInputField();
            return true;
        case Keys::Tab:
            return false;  // focus moves on
        default:
            return k.key < 128 && k.key >= 32;  // printable keys arrive as text
    }
}

void InputField::Refresh() {
    if (textComponent) textComponent->text = DisplayText();
    if (placeholder) placeholder->gameObject().SetActive(text_.empty());
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    KeepCaretInView();
}

// A left-aligned single line longer than its box slides sideways so the caret stays visible.
void InputField::KeepCaretInView() {
    if (!textComponent || static_cast<int>(textComponent->alignment) % 3 != 0 ||
        lineType != LineType::SingleLine)
        return;
    RectTransform* rt = textComponent->rectTransform();
    float view = rt->size().x;
    float shift = rt->anchoredPosition.x;
    // Caret position as seen in the box, with the present slide included.
    float caret = textComponent->CaretX(static_cast<size_t>(caret_)) + shift;
    float full = textComponent->CaretX(Utf8::Length(textComponent->text));
    if (full <= view)
        shift = 0;
    else if (caret > view - caretWidth)
        shift -= caret - (view - caretWidth);
    else if (caret < 0)
        shift -= caret;
    // With a view of 100, a caret 2 wide and a 150-long line, the slide stays between -52 and 0,
    // so deleting at the end pulls the text back and leaves no gap. The inner min keeps the bounds
    // in order when the line is short, as std::clamp requires.
    shift = std::clamp(shift, std::min(0.f, view - caretWidth - full), 0.f);
    rt->anchoredPosition.x = shift;
}

// Shown for the first half of each period: a rate of 0.8 gives 1.25 seconds, 0.625 of them
// visible. A rate of zero or less keeps it steady.
bool InputField::CaretVisible() const {
    if (!focused_) return false;
    if (caretBlinkRate <= 0) return true;
    double period = 1.0 / caretBlinkRate;
    return std::fmod(Time::unscaledTime() - blinkStart_, period) < period / 2;
}

Rect InputField::CaretRect() const {
    if (!textComponent) return {};
    RectTransform* rt = textComponent->rectTransform();
    Rect r = rt->CanvasRect();
    Vector2 s = rt->CanvasScale();
    float x = textComponent->CaretX(static_cast<size_t>(caret_)) * s.x;
    // In canvas units, where y grows upwards. A font size of 20 gives a height of 24, and centred
    // in a rectangle 40 high it starts 8 above the bottom.
    float h = std::min(r.height, textComponent->fontSize * 1.2f * s.y);
    int v = static_cast<int>(textComponent->alignment) / 3;
    float y = v == 0 ? r.y + r.height - h : v == 1 ? r.y + (r.height - h) / 2 : r.y;
    return {r.x + x, y, caretWidth, h};
}

// Both edges come from CaretX and the height from the caret, so the highlight is one band on the
// caret's line.
Rect InputField::SelectionRect() const {
    if (!textComponent || !HasSelection()) return {};
    RectTransform* rt = textComponent->rectTransform();
    Vector2 s = rt->CanvasScale();
    Rect caret = CaretRect();
    float xa = textComponent->CaretX(static_cast<size_t>(std::min(anchor_, caret_))) * s.x;
    float xb = textComponent->CaretX(static_cast<size_t>(std::max(anchor_, caret_))) * s.x;
    Rect r = rt->CanvasRect();
    return {r.x + xa, caret.y, xb - xa, caret.height};
}

void InputCaret::DrawUI(UIDrawContext& ui) {
    if (!field || !field->isFocused()) return;
    if (selection) {
        Rect sel = field->SelectionRect();
        Color c = field->selectionColor;
        // The canvas groups' alpha is applied here because this DrawUI does not go through
        // PrepareDraw.
        c.a *= ui.alpha;
        if (sel.width > 0) ui.context.FillRect(ui.canvas.ToScreen(sel), c);
        return;
    }
    if (field->CaretVisible()) {
        Color c = field->caretColor;
        c.a *= ui.alpha;
        ui.context.FillRect(ui.canvas.ToScreen(field->CaretRect()), c);
    }
}

}  // namespace kyx
