#pragma once

#include <cstdint>
#include <string>

#include "engine/assets/EnumNames.h"
#include "ui/FaultNotice.h"
#include "ui/FontMetrics.h"
#include "ui/layout/LayoutSource.h"
#include "ui/text/RichText.h"
#include "ui/text/TextAnchor.h"
#include "ui/text/TextLayout.h"
#include "ui/widgets/Graphic.h"

namespace ui {

enum class HorizontalWrapMode : std::int32_t { Wrap, Overflow };
enum class VerticalWrapMode : std::int32_t { Truncate, Overflow };

// A text label with the rich-text markup of RichText: colour, font size, style,
// alignment, wrapping at its width (or running over it), lines that do not fit its
// height left out (or running over it), "\n" breaks. It reads its fields for
// changes once a frame and lays itself out again only when they changed (or its
// width did, when wrapping); a steady label costs a comparison a frame.
//
// A text longer than kMaxCharacters shows its first kMaxCharacters; a font size
// outside 1 to RichText::kMaxSize counts as the nearest in range. Both are logged.
class Text : public Graphic, public LayoutSource {
 public:
  static constexpr std::size_t kMaxCharacters = 16384;

  std::string text;
  std::string font;  // a font file in the resources folder; empty: the default font
  int fontSize = 14;
  FontStyle fontStyle = FontStyle::Normal;
  float lineSpacing = 1;
  bool supportRichText = true;
  TextAnchor alignment = TextAnchor::UpperLeft;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  VerticalWrapMode verticalOverflow = VerticalWrapMode::Truncate;
  // How far its lines are shifted to the left (a one-line input field keeps its
  // caret in sight this way).
  float horizontalScroll = 0;

  // The size the text asks for: its width unwrapped, its height wrapped at the
  // current width.
  float preferredWidth();
  float preferredHeight();
  float PreferredSize(Axis axis) override;

  // The text as laid out in the rectangle now (lines placed).
  const TextLayout& PlacedLayout();
  // Where the caret before code point `index` stands in the rectangle: its x and the
  // top and bottom of its line (local coordinates, y up).
  struct Caret {
    float x, top, bottom;
  };
  Caret CaretAt(std::size_t index);
  // The caret index nearest to a local point.
  std::size_t IndexAt(engine::Vector2 local);
  // Line height of the label's own size, for a caret in an empty text.
  float BaseLineHeight();

  void Populate(DrawContext& context, const engine::Rect& local) override;
  void DetectChanges() override;
  bool WatchesChanges() const override { return true; }
  void Fields(engine::FieldVisitor& visitor) override;

 private:
  struct Key {
    std::string text, font;
    int fontSize;
    FontStyle fontStyle;
    float lineSpacing;
    bool rich;
    friend bool operator==(const Key&, const Key&) = default;
  };
  bool Matches(const Key& key) const;
  // Parses again when a field changed, measures again when the metrics did; true
  // when either did.
  bool Refresh();
  TextLayout& Wrapped(float width);
  TextLayout& Unwrapped();
  TextLayout& Current(float width);
  // Lays out and places the lines in a rectangle of this size.
  TextLayout& Placed(engine::Vector2 size);
  FontMetrics& Metrics() const;

  Key key_{};
  bool parsed_ = false;
  StyledText styled_;
  TextLayout unwrapped_;
  bool unwrappedValid_ = false;
  TextLayout wrapped_;
  float wrappedWidth_ = -1;
  bool wrappedValid_ = false;
  std::uint32_t fontsVersion_ = 0;
  FaultNotice tooLong_;
  FaultNotice tooDeep_;
  FaultNotice badSize_;
};

inline constexpr std::array<std::string_view, 4> kFontStyleNames{"Normal", "Bold", "Italic", "BoldAndItalic"};
inline constexpr std::array<std::string_view, 2> kHorizontalWrapModeNames{"Wrap", "Overflow"};
inline constexpr std::array<std::string_view, 2> kVerticalWrapModeNames{"Truncate", "Overflow"};

}  // namespace ui

template <>
struct engine::EnumText<ui::FontStyle> : engine::EnumNames<ui::FontStyle, ui::kFontStyleNames> {};
template <>
struct engine::EnumText<ui::HorizontalWrapMode> : engine::EnumNames<ui::HorizontalWrapMode, ui::kHorizontalWrapModeNames> {};
template <>
struct engine::EnumText<ui::VerticalWrapMode> : engine::EnumNames<ui::VerticalWrapMode, ui::kVerticalWrapModeNames> {};
