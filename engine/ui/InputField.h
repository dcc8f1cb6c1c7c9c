#pragma once
// A one-line (or multi-line) text entry: caret and selection by keys and pointer, clipboard,
// a character limit, content types that filter what may be typed, and a password mode that shows
// one mask character per character. The shown text never interprets markup.
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace kyx {

class Text;
class Graphic;

class InputField : public Selectable,
                   public IPointerClickHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IKeyboardHandler,
                   public ISubmitHandler {
  public:
    enum class ContentType {
        Standard,
        Autocorrected,
        IntegerNumber,
        DecimalNumber,
        Alphanumeric,
        Name,
        EmailAddress,
        Password,
        Pin
    };
    enum class LineType { SingleLine, MultiLineSubmit, MultiLineNewline };

    Text* textComponent = nullptr;
    Graphic* placeholder = nullptr;
    int characterLimit = 0;  // 0: none
    ContentType contentType = ContentType::Standard;
    LineType lineType = LineType::SingleLine;
    char32_t asteriskChar = U'*';
    bool readOnly = false;
    float caretBlinkRate = 0.85f;
    float caretWidth = 2;
    Color caretColor{0.2f, 0.2f, 0.2f, 1};
    Color selectionColor{0.66f, 0.8f, 1, 0.75f};

    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value);  // filtered and cut to the limit; notifies
    void SetTextWithoutNotify(const std::string& value);
    bool isFocused() const { return focused_; }
    bool isPassword() const {
        return contentType == ContentType::Password || contentType == ContentType::Pin;
    }
    // Code point positions.
    int caretPosition() const { return caret_; }
    void SetCaretPosition(int position);
    int selectionAnchorPosition() const { return anchor_; }
    int selectionFocusPosition() const { return caret_; }
    std::string SelectedText() const;
    // What the text component shows: the text, or the mask for a password.
    std::string DisplayText() const;

    void ActivateInputField();
    void DeactivateInputField();

    void Start() override;
    void LateUpdate() override;
    void OnSelect() override;
    void OnDeselect() override;
    void OnPointerDown(PointerEventData& e) override;
    void OnPointerClick(PointerEventData&) override {}
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    bool OnKeyDown(const KeyEvent& key) override;
    void OnTextInput(std::string_view typed) override;
    void OnSubmit() override {}

    // The caret and selection rectangles in canvas units (for drawing).
    bool CaretVisible() const;
    Rect CaretRect() const;
    Rect SelectionRect() const;

  private:
    void Insert(std::u32string_view typed);
    bool Accepts(char32_t c, const std::u32string& current, int at) const;
    void DeleteSelection();
    bool HasSelection() const { return anchor_ != caret_; }
    void Changed();
    void Refresh();
    void KeepCaretInView();
    int PositionFromPointer(const PointerEventData& e) const;
    std::u32string Codes() const;

    std::string text_;
    int caret_ = 0, anchor_ = 0;
    bool focused_ = false;
    double blinkStart_ = 0;
};

// Draws an input field's selection (on the text's parent, so behind the text) or its caret (as the
// text's last sibling, so over it); made by the field when it starts.
class InputCaret : public Graphic {
  public:
    InputField* field = nullptr;
    bool selection = false;
    InputCaret() { raycastTarget = false; }
    void DrawUI(UIDrawContext& ui) override;
};

}  // namespace kyx
