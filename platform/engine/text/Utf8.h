#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// UTF-8 as the wire and the name hash read it. Texts are UTF-8, but names hash
// and count as UTF-16 code units, so every reader must map a byte sequence to
// the same characters, even a broken one. A broken sequence becomes one U+FFFD
// for its longest prefix that could still have been well formed (at least one
// byte), so it never swallows the character after it; overlong forms,
// surrogates and values above U+10FFFF are broken sequences.
namespace engine::utf8 {

inline constexpr char32_t kReplacement = U'\uFFFD';

// The character that starts at `at` (inside `text`); moves `at` past it and
// tells whether the sequence was broken.
constexpr char32_t DecodeNext(std::string_view text, std::size_t& at, bool& broken) {
  broken = true;
  const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at++);
  if (lead < 0x80) {
    broken = false;
    return lead;
  }
  int trailing = 0;
  char32_t value = 0;
  // The lead narrows the range of the first trailing byte.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    trailing = 1;
    value = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    trailing = 2;
    value = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    trailing = 3;
    value = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return kReplacement;
  }
  for (int i = 0; i < trailing; ++i) {
    if (at >= text.size()) return kReplacement;
    const unsigned char next = byte(at);
    if (next < low || next > high) return kReplacement;
    value = (value << 6) | (next & 0x3Fu);
    ++at;
    low = 0x80;
    high = 0xBF;
  }
  broken = false;
  return value;
}

constexpr char32_t DecodeNext(std::string_view text, std::size_t& at) {
  bool broken = false;
  return DecodeNext(text, at, broken);
}

// True when the text holds no broken sequence.
constexpr bool IsValid(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++at;
      continue;
    }
    bool broken = false;
    DecodeNext(text, at, broken);
    if (broken) return false;
  }
  return true;
}

// Calls `visit` with every UTF-16 code unit of `text`, in order: one unit for a
// character of the basic plane, a surrogate pair for any other.
template <class Visitor>
constexpr void ForEachUtf16Unit(std::string_view text, Visitor&& visit) {
  std::size_t at = 0;
  while (at < text.size()) {
    const char32_t c = DecodeNext(text, at);
    if (c < 0x10000) {
      visit(static_cast<char16_t>(c));
    } else {
      const char32_t offset = c - 0x10000;
      visit(static_cast<char16_t>(0xD800 + (offset >> 10)));
      visit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
}

// Appends the character (U+FFFD for a surrogate or a value above U+10FFFF).
void Append(std::string& out, char32_t codePoint);
// The characters of the text, and back; fields edit and count by character.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);

}  // namespace engine::utf8
