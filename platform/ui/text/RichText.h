#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"

namespace ui {

// The look of a stretch of text.
struct TextStyle {
  bool bold = false;
  bool italic = false;
  int size = 14;
  engine::Color32 color{255, 255, 255, 255};
  bool colored = false;  // a colour tag set `color`; otherwise the label's colour shows

  friend bool operator==(const TextStyle&, const TextStyle&) = default;
};

// A text as code points with the style of each stretch.
struct StyledText {
  struct Run {
    std::uint32_t end = 0;  // one past its last code point
    TextStyle style;
  };
  std::u32string characters;
  TextStyle base;         // the style outside every tag
  std::vector<Run> runs;  // in order, covering every code point
  bool tooDeep = false;   // tags nested beyond kMaxDepth were shown as written

  const TextStyle& StyleAt(std::uint32_t index) const;
};

// The markup of labels: <b>, <i>, <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>
// (also quoted), <size=N>, each closed by its </...>. A tag that is unknown,
// malformed, never closed or closed without being opened is text like any other;
// a closing tag ends the nearest open tag of its kind, and those opened inside it
// but left open become text. Linear in the length, whatever the nesting.
class RichText {
 public:
  static constexpr int kMaxDepth = 100;
  static constexpr int kMaxSize = 1000;

  // `markup` false: the text as written, in the base style.
  static void Parse(std::string_view text, const TextStyle& base, bool markup, StyledText& out);
  // A colour by its markup name ("red", "lightblue"), or false.
  static bool NamedColor(std::string_view name, engine::Color32& out);
};

}  // namespace ui
