#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/math/Color.h"
#include "engine/scene/Object.h"
#include "engine/assets/EnumNames.h"
#include "ui/events/UiEvent.h"
#include "ui/widgets/Selectable.h"

namespace ui {

class Graphic;
class InputCaret;
class Text;

enum class ContentType : std::int32_t { Standard, IntegerNumber, Alphanumeric, Password };
enum class LineType : std::int32_t { SingleLine, MultiLineSubmit, MultiLineNewline };

// A field the player types into. Selected, it takes the keyboard: typed text goes
// in at the caret (replacing the selection), and the keys edit: Backspace and
// Delete, the arrows (with Shift to select, Control by words), Home and End,
// Control with A, C, X and V (the clipboard; a password copies nothing), Return
// (submits, or a new line in a multi-line field that keeps them) and Escape (puts
// back the text it had when it took the keyboard). Deselected, it ends the edit.
// Its text is UTF-8; the caret, the selection and the character limit count code
// points. What a content type does not allow (letters in a number, a minus
// sign inside it, control characters) is left out, from typing, pasting and text
// set by code alike. Its label shows the text as written (no markup), a password
// as asterisks; the placeholder shows while it is empty. A one-line field keeps
// its text on one line and scrolls it to keep the caret in sight (a mask on the
// field clips what lies outside).
class InputField : public Selectable, public UpdateSelectedHandler, public DragHandler {
 public:
  engine::Ref<Text> textComponent;
  engine::Ref<Graphic> placeholder;
  ContentType contentType = ContentType::Standard;
  LineType lineType = LineType::SingleLine;
  int characterLimit = 0;  // 0: none
  bool readOnly = false;
  std::string asteriskChar = "*";
  float caretBlinkRate = 0.85f;
  float caretWidth = 1;
  engine::Color caretColor{0.19607843f, 0.19607843f, 0.19607843f, 1};
  engine::Color selectionColor{0.65882353f, 0.80784314f, 1, 0.75294118f};
  UiEvent<std::string> onValueChanged;
  UiEvent<std::string> onEndEdit;
  UiEvent<std::string> onSubmit;

  const std::string& text() const { return text_; }
  void text(std::string_view value) { SetText(value, true); }
  void SetTextWithoutNotify(std::string_view value) { SetText(value, false); }

  bool isFocused() const { return focused_; }
  bool HasTextFocus() const override { return focused_; }
  void ActivateInputField();
  void DeactivateInputField();

  std::size_t caretPosition() const { return caret_; }
  void caretPosition(std::size_t index);
  std::size_t selectionAnchorPosition() const { return anchor_; }
  void selectionAnchorPosition(std::size_t index);
  std::string selectedText() const;
  void MoveTextStart(bool shift);
  void MoveTextEnd(bool shift);

  void OnSelect(BaseEventData& event) override;
  void OnDeselect(BaseEventData& event) override;
  void OnPointerDown(PointerEventData& event) override;
  void OnDrag(PointerEventData& event) override;
  void OnUpdateSelected(BaseEventData& event) override;
  void Fields(engine::FieldVisitor& visitor) override;

  // For its caret: where the selection and caret are drawn, and whether the caret
  // shows now (it blinks while focused).
  bool CaretShown(double now) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetText(std::string_view value, bool notify);
  bool Allows(char32_t c, std::size_t at) const;
  // Inserts at the caret over the selection what the rules allow; true when the
  // text changed.
  bool Insert(std::u32string_view typed);
  bool DeleteSelection();
  bool HasSelection() const { return anchor_ != caret_; }
  // Handles one key; false once the edit ended (submit, cancel).
  bool Key(engine::KeyCode key, bool shift, bool control);
  void Move(std::size_t to, bool shift);
  std::size_t WordBefore(std::size_t at) const;
  std::size_t WordAfter(std::size_t at) const;
  std::size_t LineStep(std::size_t at, int lines);
  void Changed();
  void UpdateLabel();
  void KeepCaretInSight();
  void EnsureCaret();
  std::size_t IndexAtScreen(engine::Vector2 screen) const;

  std::u32string chars_;
  std::string text_;
  std::u32string original_;
  std::size_t caret_ = 0;
  std::size_t anchor_ = 0;
  bool focused_ = false;
  double blinkStart_ = 0;
  engine::Ref<InputCaret> caretGraphic_;
};

inline constexpr std::array<std::string_view, 4> kContentTypeNames{"Standard", "IntegerNumber", "Alphanumeric",
                                                                   "Password"};
inline constexpr std::array<std::string_view, 3> kLineTypeNames{"SingleLine", "MultiLineSubmit", "MultiLineNewline"};

}  // namespace ui

template <>
struct engine::EnumText<ui::ContentType> : engine::EnumNames<ui::ContentType, ui::kContentTypeNames> {};
template <>
struct engine::EnumText<ui::LineType> : engine::EnumNames<ui::LineType, ui::kLineTypeNames> {};
