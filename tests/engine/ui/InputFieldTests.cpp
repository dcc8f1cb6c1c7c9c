/*
 * Drives a single-line input field through injected text and keys, and checks its text, caret,
 * selection, focus and display. SetUp creates the field and selects it, so typing reaches it
 * without a click. Type and Key queue their events and run one frame, so results can be read right
 * after each call. The listeners copy what the field reports into changes and submitted. Positions
 * and limits count characters, not UTF-8 bytes.
 */
#include "UiFixture.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UIFactory.h"

using namespace kyx;
using kyx::test::UiTest;

namespace {

class InputFieldTest : public UiTest {
  protected:
    void SetUp() override {
        UiTest::SetUp();
        field = UIFactory::CreateInputField(canvasObject, "Name", "Enter name",
                                            {{0.5f, 0.5f}, {0, 0}, {300, 40}});
        field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
        field->onSubmit.AddListener([this](const std::string& t) { submitted = t; });
        engine.RunFrames(1);
        // Key and text events go to the selected object, so without this line the helpers below
        // would have no effect on the field.
        events.SetSelectedGameObject(&field->gameObject());
    }
    void Type(const std::string& text) {
        events.InjectText(text);
        engine.RunFrames(1);
    }
    // Press and release fall in the same frame; the modifiers travel with the press.
    void Key(int key, bool shift = false, bool control = false) {
        events.InjectKeyDown(key, shift, control);
        events.InjectKeyUp(key);
        engine.RunFrames(1);
    }
    InputField* field = nullptr;
    std::vector<std::string> changes;
    std::string submitted;
};

TEST_F(InputFieldTest, EditsAtTheCaretWithSelectionAndClipboard) {
    ASSERT_TRUE(field->isFocused());
    Type("héllo");
    // Five characters, though é takes two bytes in UTF-8.
    EXPECT_EQ(field->caretPosition(), 5);
    Key(Keys::Left);
    Key(Keys::Left);
    // Two steps left of 5 the caret is at 3, between "hél" and "lo". Backspace then takes the Y
    // before the caret and Delete the l after it.
    Type("XY");
    EXPECT_EQ(field->text(), "hélXYlo");
    Key(Keys::Backspace);
    Key(Keys::Delete);
    EXPECT_EQ(field->text(), "hélXo");
    Key(Keys::Home);
    Key(Keys::Right, true);
    Key(Keys::Right, true);
    EXPECT_EQ(field->SelectedText(), "hé");
    Key(Keys::C, false, true);
    // End drops the selection, so the paste adds "hé" at the end instead of replacing what was
    // copied.
    Key(Keys::End);
    Key(Keys::V, false, true);
    EXPECT_EQ(field->text(), "hélXohé");
    Key(Keys::A, false, true);
    Type("new");  // typing replaces the selection
    EXPECT_EQ(field->text(), "new");
    EXPECT_EQ(field->textComponent->text, "new");
    EXPECT_EQ(changes.back(), "new");
    Key(Keys::Return);
    EXPECT_EQ(submitted, "new");
    // Submitting also gives up focus.
    EXPECT_FALSE(field->isFocused());
}

TEST_F(InputFieldTest, PasswordShowsMaskAndNeverCopies) {
    field->contentType = InputField::ContentType::Password;
    Type("s3cr<b>t");
    EXPECT_EQ(field->text(), "s3cr<b>t");
    // One star for each of the eight typed characters, tags included; rich text is off, so the
    // markup is not interpreted.
    EXPECT_EQ(field->textComponent->text, "********");
    EXPECT_FALSE(field->textComponent->richText);
    Clipboard::Set("before");
    Key(Keys::A, false, true);
    Key(Keys::C, false, true);
    // Cut must leave the text as well as the clipboard alone, or the password would be lost
    // without a copy.
    Key(Keys::X, false, true);
    EXPECT_EQ(Clipboard::Get(), "before");
    EXPECT_EQ(field->text(), "s3cr<b>t");
}

TEST_F(InputFieldTest, CharacterLimitCutsTypingAndPasting) {
    field->characterLimit = 5;
    Type("abcdefgh");
    EXPECT_EQ(field->text(), "abcde");
    Clipboard::Set("zz");
    // The field is already full at five, so the paste adds nothing.
    Key(Keys::V, false, true);
    EXPECT_EQ(field->text(), "abcde");
    // Setting the text from code obeys the limit too. Five Cyrillic letters are ten bytes, so a
    // byte limit would have cut inside the third letter.
    field->SetText("ёжикёжик");
    EXPECT_EQ(field->text(), "ёжикё");  // counted in characters, not bytes
}

struct ContentCase {
    InputField::ContentType type;
    const char* typed;
    const char* kept;
};

void PrintTo(const ContentCase& c, std::ostream* os) {
    *os << "type" << static_cast<int>(c.type);
}

// Takes the ready field from the fixture and adds only the parameter, which lets plain and
// parameterised tests share one SetUp.
class InputFieldContent : public InputFieldTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(InputFieldContent, FiltersTypedCharacters) {
    field->contentType = GetParam().type;
    Type(GetParam().typed);
    EXPECT_EQ(field->text(), GetParam().kept);
}

// Characters that don't fit are dropped one by one and the rest kept, so "-12-3a.4" becomes
// "-1234": a minus counts only in front. The second dot of "1.2.3", the second @ and doubled dots
// or spaces go the same way.
INSTANTIATE_TEST_SUITE_P(
    Types, InputFieldContent,
    ::testing::Values(ContentCase{InputField::ContentType::IntegerNumber, "-12-3a.4", "-1234"},
                      ContentCase{InputField::ContentType::DecimalNumber, "1.2.3", "1.23"},
                      ContentCase{InputField::ContentType::Pin, "12ab34", "1234"},
                      ContentCase{InputField::ContentType::Alphanumeric, "ab_c 1!Ж", "abc1Ж"},
                      ContentCase{InputField::ContentType::Name, " Ann  Lee-Ko", "Ann Lee-Ko"},
                      ContentCase{InputField::ContentType::EmailAddress, "a..b@@c.d é", "a.b@c.d"},
                      ContentCase{InputField::ContentType::Standard, "any <thing>\n", "any <thing>"}));

TEST_F(InputFieldTest, PlaceholderShowsOnlyWhenEmptyAndClickPlacesTheCaret) {
    EXPECT_TRUE(field->placeholder->gameObject().activeSelf());
    Type("abcdef");
    EXPECT_FALSE(field->placeholder->gameObject().activeSelf());
    // Clicking at the left edge of the text puts the caret at its start.
    Rect r = field->textComponent->rectTransform()->CanvasRect();
    // One unit inside the left edge, at mid-height. Typing left the caret at 6, so 0 can only come
    // from the click.
    events.InjectClick(canvas->CanvasToScreen({r.x + 1, r.y + r.height / 2}));
    engine.RunFrames(1);
    EXPECT_EQ(field->caretPosition(), 0);
    EXPECT_TRUE(field->isFocused());
}

TEST_F(InputFieldTest, LongTextSlidesToKeepTheCaretVisible) {
    RectTransform* rt = field->textComponent->rectTransform();
    Type("a rather long name that does not fit in the box at all");
    // The text itself is shifted left inside its box; the caret's right edge must then lie within
    // the box, give or take half a unit.
    EXPECT_LT(rt->anchoredPosition.x, 0);
    Rect caret = field->CaretRect();
    Rect box = rt->parentRect()->CanvasRect();
    EXPECT_LE(caret.x + caret.width, box.x + box.width + 0.5f);
    Key(Keys::Home);
    // Exactly zero: with the caret at the start, the shift is taken back in full.
    EXPECT_EQ(rt->anchoredPosition.x, 0);
}

TEST_F(InputFieldTest, TabMovesFocusToTheNextField) {
    InputField* second = UIFactory::CreateInputField(canvasObject, "Password", "Password",
                                                     {{0.5f, 0.5f}, {0, -60}, {300, 40}});
    engine.RunFrames(1);
    Key(Keys::Tab);
    EXPECT_EQ(events.currentSelectedGameObject(), &second->gameObject());
    EXPECT_TRUE(second->isFocused());
    EXPECT_FALSE(field->isFocused());
    // The second field was placed 60 units lower, so Up leads back to the first.
    Key(Keys::Up);  // arrows move to the nearest field that way
    EXPECT_EQ(events.currentSelectedGameObject(), &field->gameObject());
    Key(Keys::Left);  // used by the field itself: focus stays
    EXPECT_EQ(events.currentSelectedGameObject(), &field->gameObject());
}

}  // namespace
