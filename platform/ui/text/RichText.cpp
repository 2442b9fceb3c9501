/*
 * Parses markup in two stages, so that no character is emitted before it is known which tags
 * count. Parse collects every well-formed tag through ReadTag, Match marks those that pair up, and
 * a second walk over the text emits characters under a stack of styles: a matched opening tag
 * pushes, a matched closing tag pops. Whatever Match leaves unmarked goes out character by
 * character as plain text. Append merges neighbours of equal style into one run.
 */
#include "ui/text/RichText.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <optional>

#include "engine/text/Utf8.h"

namespace ui {
namespace {

enum class TagKind : std::uint8_t { Bold, Italic, Color, Size };

struct Tag {
  std::size_t begin = 0;
  std::size_t end = 0;  // one past the '>'
  TagKind kind = TagKind::Bold;
  bool close = false;
  // Set by Match alone; Parse treats a tag without it as ordinary characters.
  bool matched = false;
  engine::Color32 color;
  int size = 0;
};

// The longest tag worth looking at: "<color=\"#RRGGBBAA\">" and a name of a colour.
constexpr std::size_t kLongestTag = 32;

constexpr std::array<std::pair<std::string_view, engine::Color32>, 22> kNamedColors{{
    {"aqua", {0, 255, 255, 255}},     {"black", {0, 0, 0, 255}},         {"blue", {0, 0, 255, 255}},
    {"brown", {165, 42, 42, 255}},    {"cyan", {0, 255, 255, 255}},      {"darkblue", {0, 0, 160, 255}},
    {"fuchsia", {255, 0, 255, 255}},  {"green", {0, 128, 0, 255}},       {"grey", {128, 128, 128, 255}},
    {"lightblue", {173, 216, 230, 255}}, {"lime", {0, 255, 0, 255}},     {"magenta", {255, 0, 255, 255}},
    {"maroon", {128, 0, 0, 255}},     {"navy", {0, 0, 128, 255}},        {"olive", {128, 128, 0, 255}},
    {"orange", {255, 165, 0, 255}},   {"purple", {128, 0, 128, 255}},    {"red", {255, 0, 0, 255}},
    {"silver", {192, 192, 192, 255}}, {"teal", {0, 128, 128, 255}},      {"white", {255, 255, 255, 255}},
    {"yellow", {255, 255, 0, 255}},
}};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool ParseColor(std::string_view value, engine::Color32& out) {
  // The size check keeps a lone quote from counting as both the opening and the closing one.
  if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
  if (value.empty()) return false;
  if (value.front() != '#') return RichText::NamedColor(value, out);
  if (value.size() != 7 && value.size() != 9) return false;
  // Alpha starts at 255, so six digits give an opaque colour: "#FF8000" fills three channels and
  // yields 255, 128, 0, 255.
  std::uint8_t channels[4] = {0, 0, 0, 255};
  for (std::size_t i = 0; i < (value.size() - 1) / 2; ++i) {
    int hi = HexDigit(value[1 + 2 * i]);
    int lo = HexDigit(value[2 + 2 * i]);
    if (hi < 0 || lo < 0) return false;
    channels[i] = static_cast<std::uint8_t>(hi * 16 + lo);
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

// Expects a '<' at `begin`. Only a window of kLongestTag bytes is searched for the '>', so a text
// full of stray '<' costs a bounded amount for each one.
std::optional<Tag> ReadTag(std::string_view text, std::size_t begin) {
  std::string_view rest = text.substr(begin, kLongestTag);
  std::size_t close = rest.find('>');
  if (close == std::string_view::npos) return std::nullopt;
  std::string_view body = rest.substr(1, close - 1);
  Tag tag;
  tag.begin = begin;
  tag.end = begin + close + 1;
  if (body.starts_with('/')) {
    tag.close = true;
    body.remove_prefix(1);
  }
  std::string_view name = body.substr(0, body.find('='));
  std::string_view value = name.size() < body.size() ? body.substr(name.size() + 1) : std::string_view{};
  bool hasValue = name.size() < body.size();
  if (name == "b" || name == "i") {
    if (hasValue) return std::nullopt;
    tag.kind = name == "b" ? TagKind::Bold : TagKind::Italic;
  } else if (name == "color") {
    tag.kind = TagKind::Color;
    // A closing tag must be bare, while an opening one needs a colour that parses; a missing value
    // is empty and fails there.
    if (tag.close ? hasValue : !ParseColor(value, tag.color)) return std::nullopt;
  } else if (name == "size") {
    tag.kind = TagKind::Size;
    if (tag.close) {
      if (hasValue) return std::nullopt;
    } else {
      // from_chars stops at the first character that is not part of the number, so the end check
      // is what rejects "12px". It does accept a minus sign, which the range check then refuses.
      auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), tag.size);
      if (value.empty() || error != std::errc{} || end != value.data() + value.size() || tag.size < 1 ||
          tag.size > RichText::kMaxSize)
        return std::nullopt;
    }
  } else {
    return std::nullopt;
  }
  return tag;
}

// Pairs the tags; the rest stay text.
bool Match(std::vector<Tag>& tags) {
  bool tooDeep = false;
  std::vector<std::size_t> open;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    Tag& tag = tags[i];
    if (!tag.close) {
      // An opening tag past the limit is never pushed and so stays text. The cap also bounds the
      // search for an opener below, which keeps the pairing linear in the number of tags.
      if (open.size() >= static_cast<std::size_t>(RichText::kMaxDepth)) {
        tooDeep = true;
        continue;
      }
      open.push_back(i);
      continue;
    }
    auto found = std::find_if(open.rbegin(), open.rend(), [&](std::size_t o) { return tags[o].kind == tag.kind; });
    if (found == open.rend()) continue;
    std::size_t opener = *found;
    tags[opener].matched = true;
    tag.matched = true;
    // Erases the opener and everything opened after it, since base() points one past the element
    // found. In "<b><i>x</b></i>" the </b> drops the <i>, so both italic tags remain text. Matched
    // pairs are therefore strictly nested, which Parse relies on when it pops.
    open.erase(std::prev(found.base()), open.end());
  }
  return tooDeep;
}

TextStyle Apply(TextStyle style, const Tag& tag) {
  switch (tag.kind) {
    case TagKind::Bold: style.bold = true; break;
    case TagKind::Italic: style.italic = true; break;
    case TagKind::Color:
      style.color = tag.color;
      style.colored = true;
      break;
    case TagKind::Size: style.size = tag.size; break;
  }
  return style;
}

void Append(StyledText& out, char32_t c, const TextStyle& style) {
  out.characters.push_back(c);
  // A new run starts with end 0 as a placeholder; the next line sets it, or extends the existing
  // run.
  if (out.runs.empty() || !(out.runs.back().style == style)) out.runs.push_back({0, style});
  out.runs.back().end = static_cast<std::uint32_t>(out.characters.size());
}

}  // namespace

const TextStyle& StyledText::StyleAt(std::uint32_t index) const {
  if (runs.empty()) return base;
  // Finds the first run whose end lies beyond the index: with ends 3 and 5, index 3 belongs to the
  // second run. An index past the last character gets the last run's style.
  auto found = std::upper_bound(runs.begin(), runs.end(), index,
                                [](std::uint32_t i, const Run& run) { return i < run.end; });
  return found == runs.end() ? runs.back().style : found->style;
}

// The comparison is exact, case included, and `out` is left alone when no name matches.
bool RichText::NamedColor(std::string_view name, engine::Color32& out) {
  for (const auto& [known, color] : kNamedColors) {
    if (known == name) {
      out = color;
      return true;
    }
  }
  return false;
}

void RichText::Parse(std::string_view text, const TextStyle& base, bool markup, StyledText& out) {
  out.characters.clear();
  out.runs.clear();
  out.base = base;
  out.tooDeep = false;
  std::vector<Tag> tags;
  if (markup) {
    for (std::size_t at = text.find('<'); at != std::string_view::npos; at = text.find('<', at + 1))
      if (auto tag = ReadTag(text, at)) {
        tags.push_back(*tag);
        // Steps back onto the '>' because the loop resumes its search at at + 1. After a failed
        // read it resumes one past the '<', so the tag in "<<b>" is still found.
        at = tag->end - 1;
      }
    out.tooDeep = Match(tags);
  }
  std::vector<TextStyle> styles{base};
  std::size_t next = 0;
  std::size_t at = 0;
  while (at < text.size()) {
    while (next < tags.size() && tags[next].begin < at) ++next;
    // An unmatched tag falls through to Append, which emits its '<'; the following rounds skip its
    // entry and emit the rest. The base style at the bottom of the stack is never popped, because
    // each matched closer follows its own opener.
    if (next < tags.size() && tags[next].begin == at && tags[next].matched) {
      const Tag& tag = tags[next];
      if (tag.close) styles.pop_back();
      else styles.push_back(Apply(styles.back(), tag));
      at = tag.end;
      continue;
    }
    Append(out, engine::utf8::DecodeNext(text, at), styles.back());
  }
}

}  // namespace ui
