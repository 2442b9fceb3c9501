/*
 * Sends typed text, key presses and clicks to an input field and compares its text, caret,
 * selection and label with the expected edit. Each helper ends with a frame, so a test can read
 * the outcome straight after the call. Typing and keys need a focused field, gained through Focus,
 * a click or ActivateInputField. Three listeners gather changes, submits and ended edits in order.
 */
#include "../UiTestWorld.h"
#include "ui/widgets/Image.h"
#include "ui/widgets/InputField.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

using engine::KeyCode;

// A field 300 x 30 in the middle of the window (x 250..550), its label filling it
// in the monospace font at size 16: 8 per character.
class InputFieldTest : public UiTestWorld {
 protected:
  InputFieldTest() {
    RectTransform& rect = AddRect("Field", canvas, {0, 0}, {300, 30});
    Add<Image>(rect);
    RectTransform& labelRect = AddRect("Label", rect);
    // Anchors on opposite corners and no extra size give the label exactly the field's rectangle,
    // so character n starts at x 250 + 8n as long as nothing is scrolled.
    labelRect.anchorMin({0, 0});
    labelRect.anchorMax({1, 1});
    labelRect.sizeDelta({0, 0});
    label = &Add<Text>(labelRect);
    label->fontSize = 16;
    field = &Add<InputField>(rect);
    field->textComponent = label;
    field->onValueChanged.AddListener([this](const std::string& t) { changes.push_back(t); });
    field->onSubmit.AddListener([this](const std::string& t) { submitted.push_back(t); });
    field->onEndEdit.AddListener([this](const std::string& t) { ended.push_back(t); });
  }
  // The world ends after the lists it would write to.
  ~InputFieldTest() override {
    field->onValueChanged.RemoveAllListeners();
    field->onEndEdit.RemoveAllListeners();
  }
  void Focus() {
    field->Select();
    Frame();
  }
  void Type(std::string_view text) {
    events.AddTextInput(text);
    Frame();
  }
  // The modifier is a held state in input while the key is a single event, so it has to stay down
  // through the frame that handles the key and is let go only afterwards.
  void Press(KeyCode key, KeyCode modifier = KeyCode::None) {
    if (modifier != KeyCode::None) input.SetKey(modifier, true);
    events.AddKeyPress(key);
    Frame();
    if (modifier != KeyCode::None) input.SetKey(modifier, false);
  }

  Text* label = nullptr;
  InputField* field = nullptr;
  std::vector<std::string> changes, submitted, ended;
};

TEST_F(InputFieldTest, EditsByCodePointWhateverTheirLengthInBytes) {
  Focus();
  EXPECT_TRUE(events.IsTextInputFocused());
  Type("h\u00e9llo \u65e5\u672c");
  EXPECT_EQ(field->text(), "h\u00e9llo \u65e5\u672c");
  // Eight code points, though the text takes 13 bytes in UTF-8.
  EXPECT_EQ(field->caretPosition(), 8u);
  Press(KeyCode::Backspace);
  EXPECT_EQ(field->text(), "h\u00e9llo \u65e5") << "the three bytes of one character go together";
  // From 7 the caret goes back to 5, in front of the space, which Delete then takes out. Shift
  // with Home selects from there to the start.
  Press(KeyCode::LeftArrow);
  Press(KeyCode::LeftArrow);
  Press(KeyCode::Delete);
  EXPECT_EQ(field->text(), "h\u00e9llo\u65e5");
  input.SetKey(KeyCode::LeftShift, true);
  Press(KeyCode::Home);
  input.SetKey(KeyCode::LeftShift, false);
  EXPECT_EQ(field->selectedText(), "h\u00e9llo");
  Type("X");
  EXPECT_EQ(field->text(), "X\u65e5");
  EXPECT_EQ(label->text, "X\u65e5");
  // The four are the first typing, Backspace, Delete and the X that replaced the selection.
  EXPECT_EQ(changes.size(), 4u) << "one change for each edit, none for moving";
}

TEST_F(InputFieldTest, TheCharacterLimitHoldsForTypingAndPasting) {
  field->characterLimit = 5;
  Focus();
  Type("abcdefg");
  EXPECT_EQ(field->text(), "abcde");
  ui.clipboard().SetText("12345");
  // Anchor and caret are both put at 1, so nothing is selected before the two shifted arrows take
  // in "bc".
  field->selectionAnchorPosition(1);
  field->caretPosition(1);
  input.SetKey(KeyCode::LeftShift, true);
  Press(KeyCode::RightArrow);
  Press(KeyCode::RightArrow);
  input.SetKey(KeyCode::LeftShift, false);
  Press(KeyCode::V, KeyCode::LeftControl);
  // Replacing "bc" leaves three characters, so a limit of 5 has room for only "12" of the pasted
  // text.
  EXPECT_EQ(field->text(), "a12de");
}

struct ContentCase {
  ContentType type;
  const char* typed;
  const char* kept;
};

class InputFieldContent : public InputFieldTest, public ::testing::WithParamInterface<ContentCase> {};

TEST_P(InputFieldContent, LeavesOutWhatTheContentTypeDoesNotAllow) {
  field->contentType = GetParam().type;
  Focus();
  Type(GetParam().typed);
  EXPECT_EQ(field->text(), GetParam().kept);
  // The tab is missing from every expected text, so even the password, which is kept whole when
  // typed, shows that the setter filters.
  field->text(std::string(GetParam().typed) + "\t");
  EXPECT_EQ(field->text(), GetParam().kept) << "text set by code is held to the same rules";
}

// Standard drops the control character and turns the invalid byte into U+FFFD. A whole number
// keeps a minus only at the front, and Alphanumeric drops the accented letter along with the space
// and the underscore.
INSTANTIATE_TEST_SUITE_P(Types, InputFieldContent,
                         ::testing::Values(ContentCase{ContentType::Standard, "a b\x01\u00e9\xFF", "a b\u00e9\uFFFD"},
                                           ContentCase{ContentType::IntegerNumber, "-12a3-4", "-1234"},
                                           ContentCase{ContentType::Alphanumeric, "ab c_1\u00e9", "abc1"},
                                           ContentCase{ContentType::Password, "s3cr\u00e9t", "s3cr\u00e9t"}));

TEST_F(InputFieldTest, APasswordShowsAsterisksAndCopiesNothing) {
  field->contentType = ContentType::Password;
  Focus();
  Type("s3cr\u00e9t");
  // One asterisk for each code point: six, although the text has seven bytes.
  EXPECT_EQ(label->text, "******");
  // A known text on the clipboard shows that neither copy nor cut writes to it; the cut leaves the
  // field's text alone as well.
  ui.clipboard().SetText("before");
  Press(KeyCode::A, KeyCode::LeftControl);
  Press(KeyCode::C, KeyCode::LeftControl);
  Press(KeyCode::X, KeyCode::LeftControl);
  EXPECT_EQ(ui.clipboard().GetText(), "before");
  EXPECT_EQ(field->text(), "s3cr\u00e9t");
}

TEST_F(InputFieldTest, ReturnSubmitsAndEndsTheEditEscapePutsTheTextBack) {
  field->text("old");
  // Focusing leaves the caret behind "old", so the typed text is appended.
  Focus();
  Type(" text");
  Press(KeyCode::Return);
  EXPECT_EQ(submitted, (std::vector<std::string>{"old text"}));
  EXPECT_EQ(ended, (std::vector<std::string>{"old text"}));
  EXPECT_FALSE(field->isFocused());
  EXPECT_FALSE(events.IsTextInputFocused());

  // A new edit begins with "old text", and that is what Escape returns to, not the "old" of the
  // first edit. Escape still reports an ended edit but no submit.
  field->ActivateInputField();
  Type("!!");
  Press(KeyCode::Escape);
  EXPECT_EQ(field->text(), "old text");
  EXPECT_EQ(ended.back(), "old text");
  EXPECT_EQ(submitted.size(), 1u);
}

TEST_F(InputFieldTest, ClickingPlacesTheCaretAndClickingElsewhereEndsTheEdit) {
  field->text("abcdef");
  // x 267 is one unit past the boundary between the second and third characters, so the nearest
  // caret place is 2.
  Click({250 + 8 * 2 + 1, 300});
  EXPECT_TRUE(field->isFocused());
  EXPECT_EQ(field->caretPosition(), 2u);
  Type("X");
  EXPECT_EQ(field->text(), "abXcdef");
  Click({10, 10});
  EXPECT_FALSE(field->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"abXcdef"}));
}

TEST_F(InputFieldTest, CopyAndPasteGoThroughTheClipboardAndLinesStayOneInASingleLineField) {
  field->text("ab");
  Focus();
  Press(KeyCode::A, KeyCode::LeftControl);
  Press(KeyCode::C, KeyCode::LeftControl);
  // End drops the selection made by Control+A; without it the paste would replace "ab" and the
  // text would not grow.
  Press(KeyCode::End);
  Press(KeyCode::V, KeyCode::LeftControl);
  EXPECT_EQ(field->text(), "abab");
  // The line break is left out and the text on both sides of it is joined.
  ui.clipboard().SetText("x\ny");
  Press(KeyCode::V, KeyCode::LeftControl);
  EXPECT_EQ(field->text(), "ababxy");
}

TEST_F(InputFieldTest, ALongLineScrollsToKeepTheCaretInSight) {
  Focus();
  Type(std::string(50, 'w'));  // 400 wide in a field of 300
  EXPECT_EQ(label->horizontalOverflow, HorizontalWrapMode::Overflow) << "one line stays one line";
  // The text is 400 wide and the caret needs 1 more, so 101 is scrolled away and the caret stands
  // at 400 - 101 = 299.
  EXPECT_FLOAT_EQ(label->horizontalScroll, 400 + 1 - 300);
  EXPECT_FLOAT_EQ(label->CaretAt(50).x - label->rectTransform()->rect().x, 299) << "the caret itself stays inside";
  Press(KeyCode::Home);
  EXPECT_FLOAT_EQ(label->horizontalScroll, 0);
}

}  // namespace
}  // namespace ui
