/*
 * Edits text as code points in chars_, with the caret and the selection anchor as indexes into it;
 * text_ is the UTF-8 copy given to listeners. While focused, OnUpdateSelected feeds typed text to
 * Insert and other keys to Key, and edits made there end in Changed, which encodes, updates the
 * label, scrolls and notifies. Insert and DeleteSelection alter only chars_ and the indexes, so
 * their callers must call Changed. ActivateInputField remembers the text that Escape restores, and
 * DeactivateInputField ends the edit.
 */
#include "ui/widgets/InputField.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Fields.h"
#include "engine/input/Input.h"
#include "engine/scene/SceneObject.h"
#include "engine/scene/World.h"
#include "ui/UiSystem.h"
#include "ui/events/EventSystem.h"
#include "ui/events/PointerEventData.h"
#include "engine/text/Utf8.h"
#include "ui/widgets/InputCaret.h"
#include "ui/widgets/Text.h"

namespace ui {
namespace {

using engine::KeyCode;

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n'; }

}  // namespace

// `at` is the index the character would get, which only the minus sign depends on.
bool InputField::Allows(char32_t c, std::size_t at) const {
  bool newline = c == U'\n' && lineType == LineType::MultiLineNewline && contentType != ContentType::IntegerNumber &&
                 contentType != ContentType::Alphanumeric;
  // Drops control characters, tabs included, except a newline where the field takes several lines.
  if ((c < 0x20 && !newline) || c == 0x7F) return false;
  switch (contentType) {
    case ContentType::IntegerNumber:
      // A minus sign only in front, and only one.
      return IsDigit(c) || (c == U'-' && at == 0 && (chars_.empty() || chars_.front() != U'-'));
    case ContentType::Alphanumeric:
      return IsDigit(c) || IsLetter(c);
    default:
      return true;
  }
}

void InputField::SetText(std::string_view value, bool notify) {
  std::u32string wanted = engine::utf8::Decode(value);
  std::u32string kept;
  // Empties chars_ and keeps the old text for comparison; Allows then sees the new text as it
  // grows.
  std::swap(chars_, kept);
  for (char32_t c : wanted) {
    if (characterLimit > 0 && chars_.size() >= static_cast<std::size_t>(characterLimit)) break;
    if (Allows(c, chars_.size())) chars_.push_back(c);
  }
  bool changed = chars_ != kept;
  caret_ = std::min(caret_, chars_.size());
  anchor_ = std::min(anchor_, chars_.size());
  // Compares after filtering, so a value that comes out the same raises no event.
  if (!changed) return;
  text_ = engine::utf8::Encode(chars_);
  UpdateLabel();
  if (notify) onValueChanged.Invoke(text_);
}

bool InputField::DeleteSelection() {
  if (!HasSelection()) return false;
  std::size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  chars_.erase(from, to - from);
  caret_ = anchor_ = from;
  return true;
}

// Returns whether chars_ changed. That is also true when the selection was deleted but no typed
// character was accepted.
bool InputField::Insert(std::u32string_view typed) {
  if (readOnly) return false;
  bool changed = DeleteSelection();
  // Measured after the selection is gone, so replaced text frees its room: with a limit of 5,
  // "hello" with two characters selected leaves room for 2.
  std::size_t room = characterLimit > 0 && chars_.size() < static_cast<std::size_t>(characterLimit)
                         ? static_cast<std::size_t>(characterLimit) - chars_.size()
                         : characterLimit > 0 ? 0 : typed.size();
  // Gathered first and put in at once: a long paste costs no more than its length.
  std::u32string accepted;
  for (char32_t c : typed) {
    if (accepted.size() >= room) break;
    // Skipped so that a pasted carriage return and newline make a single break.
    if (c == U'\r') continue;
    if (c == U'\n' && lineType != LineType::MultiLineNewline) continue;  // a pasted break in one line
    if (Allows(c, caret_ + accepted.size())) accepted.push_back(c);
  }
  if (accepted.empty()) return changed;
  chars_.insert(caret_, accepted);
  caret_ += accepted.size();
  anchor_ = caret_;
  return true;
}

void InputField::Changed() {
  text_ = engine::utf8::Encode(chars_);
  // Restarting the blink shows the caret right after an edit.
  blinkStart_ = world().time().unscaledTime;
  // The label must have the new text before the scroll is worked out, since that measures the
  // label. Listeners come last and find everything up to date.
  UpdateLabel();
  KeepCaretInSight();
  onValueChanged.Invoke(text_);
}

// Limits the index, so callers may pass one past the end. With shift the anchor stays and the
// selection grows or shrinks.
void InputField::Move(std::size_t to, bool shift) {
  caret_ = std::min(to, chars_.size());
  if (!shift) anchor_ = caret_;
  blinkStart_ = world().time().unscaledTime;
  KeepCaretInSight();
}

void InputField::KeepCaretInSight() {
  Text* label = textComponent.get();
  RectTransform* rect = label ? label->rectTransform() : nullptr;
  if (!rect || lineType != LineType::SingleLine) return;
  engine::Rect area = rect->rect();
  float x = label->CaretAt(caret_).x - area.x;  // as scrolled now
  float scroll = label->horizontalScroll;
  // With a width of 100, a caret 2 wide and x at 110, the scroll grows by 110 + 2 - 100 = 12.
  if (x + caretWidth > area.width) scroll += x + caretWidth - area.width;
  if (x < 0) scroll += x;
  // Never past the text's end when it fits, nor before its start.
  float room = label->preferredWidth() + caretWidth - area.width;
  label->horizontalScroll = std::clamp(scroll, 0.0f, std::max(room, 0.0f));
}

// Skips spaces first and then the word: in "one two ", index 8 goes back to 4.
std::size_t InputField::WordBefore(std::size_t at) const {
  while (at > 0 && IsSpace(chars_[at - 1])) --at;
  while (at > 0 && !IsSpace(chars_[at - 1])) --at;
  return at;
}

// Skips the word first and then the spaces: in "one two", index 0 goes on to 4.
std::size_t InputField::WordAfter(std::size_t at) const {
  while (at < chars_.size() && !IsSpace(chars_[at])) ++at;
  while (at < chars_.size() && IsSpace(chars_[at])) ++at;
  return at;
}

// Without lines to step through, up means the start of the text and down its end.
std::size_t InputField::LineStep(std::size_t at, int lines) {
  Text* label = textComponent.get();
  if (lineType == LineType::SingleLine || !label) return lines < 0 ? 0 : chars_.size();
  Text::Caret caret = label->CaretAt(at);
  float height = caret.top - caret.bottom;
  // Aims at the middle of the wanted line, with y growing upwards: a caret from 80 to 100 moved
  // one line down aims at 90 - 20 = 70.
  float y = (caret.top + caret.bottom) / 2 - static_cast<float>(lines) * height;
  return std::min(label->IndexAt({caret.x, y}), chars_.size());
}

// Returns false once the field has given up the focus, which stops the caller from handling
// further input.
bool InputField::Key(KeyCode key, bool shift, bool control) {
  bool password = contentType == ContentType::Password;
  switch (key) {
    case KeyCode::Backspace:
      // Nothing to delete means leaving before Changed, so no event is raised.
      if (readOnly || (!HasSelection() && caret_ == 0)) break;
      if (!DeleteSelection()) {
        std::size_t from = control ? WordBefore(caret_) : caret_ - 1;
        chars_.erase(from, caret_ - from);
        caret_ = anchor_ = from;
      }
      Changed();
      break;
    case KeyCode::Delete:
      if (readOnly) break;
      if (!DeleteSelection()) {
        if (caret_ >= chars_.size()) break;
        std::size_t to = control ? WordAfter(caret_) : caret_ + 1;
        chars_.erase(caret_, to - caret_);
      }
      Changed();
      break;
    case KeyCode::LeftArrow:
      // A plain arrow with a selection only collapses it to that side; it does not step further.
      if (HasSelection() && !shift) Move(std::min(anchor_, caret_), false);
      else Move(control ? WordBefore(caret_) : caret_ > 0 ? caret_ - 1 : 0, shift);
      break;
    case KeyCode::RightArrow:
      if (HasSelection() && !shift) Move(std::max(anchor_, caret_), false);
      else Move(control ? WordAfter(caret_) : caret_ + 1, shift);
      break;
    case KeyCode::UpArrow: Move(LineStep(caret_, -1), shift); break;
    case KeyCode::DownArrow: Move(LineStep(caret_, 1), shift); break;
    case KeyCode::Home: Move(0, shift); break;
    case KeyCode::End: Move(chars_.size(), shift); break;
    case KeyCode::A:
      if (control) {
        anchor_ = 0;
        caret_ = chars_.size();
      }
      break;
    case KeyCode::C:
      // A password is not copied, because chars_ holds the real characters and not the asterisks.
      if (control && !password) ui().clipboard().SetText(selectedText());
      break;
    case KeyCode::X:
      if (control && !password && !readOnly && HasSelection()) {
        // Copied before the deletion, which empties the selection.
        ui().clipboard().SetText(selectedText());
        DeleteSelection();
        Changed();
      }
      break;
    case KeyCode::V:
      if (control && Insert(engine::utf8::Decode(ui().clipboard().GetText()))) Changed();
      break;
    case KeyCode::Return:
    case KeyCode::KeypadEnter:
      if (lineType == LineType::MultiLineNewline) {
        if (Insert(U"\n")) Changed();
        break;
      }
      // Submit listeners run while the field is still focused; onEndEdit follows from the
      // deactivation.
      onSubmit.Invoke(text_);
      DeactivateInputField();
      return false;
    case KeyCode::Escape:
      // Puts back the text from when the focus came, and raises a change event only if it differs.
      if (chars_ != original_) {
        chars_ = original_;
        caret_ = anchor_ = chars_.size();
        Changed();
      }
      DeactivateInputField();
      return false;
    default:
      break;
  }
  return true;
}

void InputField::OnUpdateSelected(BaseEventData& event) {
  if (!focused_) return;
  const engine::Input& input = world().input();
  bool shift = input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift);
  bool control = input.GetKey(KeyCode::LeftControl) || input.GetKey(KeyCode::RightControl);
  for (const EventSystem::KeyboardInput& typed : event.eventSystem().keyboard()) {
    // An entry without a key carries typed text.
    if (typed.key == KeyCode::None) {
      if (Insert(engine::utf8::Decode(typed.text))) Changed();
    } else if (!Key(typed.key, shift, control)) {
      // Submit or Escape ended the edit, so the remaining entries of this batch are dropped.
      break;
    }
  }
  event.Use();
}

void InputField::caretPosition(std::size_t index) { Move(index, false); }

// Moves the anchor alone. Setting caretPosition resets the anchor, so to select a range set the
// caret first and then this.
void InputField::selectionAnchorPosition(std::size_t index) { anchor_ = std::min(index, chars_.size()); }

std::string InputField::selectedText() const {
  std::size_t from = std::min(anchor_, caret_), to = std::max(anchor_, caret_);
  return engine::utf8::Encode(std::u32string_view(chars_).substr(from, to - from));
}

void InputField::MoveTextStart(bool shift) { Move(0, shift); }
void InputField::MoveTextEnd(bool shift) { Move(chars_.size(), shift); }

bool InputField::CaretShown(double now) const {
  if (!focused_) return false;
  // A rate that is zero, negative or not finite gives a steady caret.
  if (!(caretBlinkRate > 0) || !std::isfinite(caretBlinkRate)) return true;
  double period = 1.0 / caretBlinkRate;
  // Shown in the first half of each period: a rate of 2 gives 0.5 seconds, 0.25 of them visible.
  return std::fmod(now - blinkStart_, period) < period / 2;
}

void InputField::ActivateInputField() {
  if (focused_ || !IsInteractable() || !isActiveAndEnabled()) return;
  EnsureCaret();
  // Comes before Move, which scrolls by measuring the label.
  UpdateLabel();
  focused_ = true;
  original_ = chars_;
  Move(chars_.size(), false);
}

void InputField::DeactivateInputField() {
  if (!focused_) return;
  // Cleared before the listeners run, so a nested call returns at once and onEndEdit fires once
  // per edit.
  focused_ = false;
  anchor_ = caret_;
  onEndEdit.Invoke(text_);
}

void InputField::OnSelect(BaseEventData& event) {
  Selectable::OnSelect(event);
  ActivateInputField();
}

void InputField::OnDeselect(BaseEventData& event) {
  DeactivateInputField();
  Selectable::OnDeselect(event);
}

// Without a label the answer is the end of the text.
std::size_t InputField::IndexAtScreen(engine::Vector2 screen) const {
  Text* label = textComponent.get();
  RectTransform* rect = label ? label->rectTransform() : nullptr;
  return rect ? std::min(label->IndexAt(rect->ScreenToLocal(screen)), chars_.size()) : chars_.size();
}

void InputField::OnPointerDown(PointerEventData& event) {
  Selectable::OnPointerDown(event);
  if (event.button != InputButton::Left || !focused_) return;
  const engine::Input& input = world().input();
  Move(IndexAtScreen(event.position), input.GetKey(KeyCode::LeftShift) || input.GetKey(KeyCode::RightShift));
}

void InputField::OnDrag(PointerEventData& event) {
  // Passing true for shift keeps the anchor where the press put it, so dragging selects.
  if (event.button == InputButton::Left && focused_) Move(IndexAtScreen(event.position), true);
}

void InputField::UpdateLabel() {
  if (Text* label = textComponent.get()) {
    // Markup typed by the user has to appear as typed, and label positions have to match indexes
    // in chars_.
    label->supportRichText = false;
    // A single line runs past its rectangle and is scrolled, not wrapped.
    if (lineType == LineType::SingleLine) label->horizontalOverflow = HorizontalWrapMode::Overflow;
    if (contentType == ContentType::Password) {
      label->text.clear();
      // One per code point, so caret indexes still fit the masked label.
      for (std::size_t i = 0; i < chars_.size(); ++i) label->text += asteriskChar;
    } else {
      label->text = text_;
    }
  }
  if (Graphic* hint = placeholder.get()) hint->enabled(chars_.empty());
}

void InputField::EnsureCaret() {
  Text* label = textComponent.get();
  // Made once and kept; later activations reuse it.
  if (caretGraphic_ || !label || !label->rectTransform()) return;
  engine::SceneObject& object = world().CreateObject(name() + " Caret", &label->transform());
  auto& rect = object.AddComponent<RectTransform>();
  rect.anchorMin({0, 0});
  rect.anchorMax({1, 1});
  rect.sizeDelta({0, 0});
  rect.anchoredPosition({0, 0});
  auto& caret = object.AddComponent<InputCaret>();
  // Presses must go through the caret to the field behind it.
  caret.raycastTarget = false;
  caret.field = this;
  caretGraphic_ = &caret;
}

void InputField::OnEnable() {
  Selectable::OnEnable();
  // Field visiting fills only text_; this decodes it into chars_ with the filter and the limit
  // applied, and without an event.
  SetText(text_, false);
  // SetText returns early when nothing changed, yet an empty field still needs its placeholder
  // shown.
  UpdateLabel();
}

void InputField::OnDisable() {
  // Disabling a focused field ends the edit, so onEndEdit still fires.
  DeactivateInputField();
  Selectable::OnDisable();
}

void InputField::Fields(engine::FieldVisitor& visitor) {
  Selectable::Fields(visitor);
  visitor.Field("textComponent", textComponent);
  visitor.Field("placeholder", placeholder);
  visitor.Field("contentType", contentType);
  visitor.Field("lineType", lineType);
  visitor.Field("characterLimit", characterLimit);
  visitor.Field("readOnly", readOnly);
  visitor.Field("asteriskChar", asteriskChar);
  visitor.Field("caretBlinkRate", caretBlinkRate);
  visitor.Field("caretWidth", caretWidth);
  visitor.Field("caretColor", caretColor);
  visitor.Field("selectionColor", selectionColor);
  visitor.Field("text", text_);
  visitor.Field("onValueChanged", onValueChanged.persistentCalls);
  visitor.Field("onEndEdit", onEndEdit.persistentCalls);
  visitor.Field("onSubmit", onSubmit.persistentCalls);
}

}  // namespace ui
