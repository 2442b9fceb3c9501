#pragma once

#include <cstddef>
#include <string_view>

// Our texts are UTF-8, but names hash and count as UTF-16 code units, so both
// must agree on how a byte sequence maps to characters, even a broken one.
namespace kv::Utf8 {

inline constexpr char32_t ReplacementCharacter = U'\uFFFD';

// Decodes the character starting at `position` (which must be inside `text`)
// and moves `position` past it. An ill-formed sequence becomes one U+FFFD for
// its longest prefix that could still have been well formed (at least one
// byte), so a broken sequence never swallows the character after it. Overlong
// forms, surrogates and values above U+10FFFF are ill formed.
constexpr char32_t DecodeNext(std::string_view text, std::size_t& position) {
  const auto byteAt = [&text](std::size_t index) { return static_cast<unsigned char>(text[index]); };
  const unsigned char lead = byteAt(position++);
  if (lead < 0x80) return lead;

  int continuationCount = 0;
  char32_t codePoint = 0;
  // Allowed range of the first continuation byte; the lead narrows it to rule
  // out overlong forms, surrogates and values beyond U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuationCount = 1;
    codePoint = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuationCount = 2;
    codePoint = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuationCount = 3;
    codePoint = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return ReplacementCharacter;
  }

  for (int i = 0; i < continuationCount; ++i) {
    if (position >= text.size()) return ReplacementCharacter;
    const unsigned char next = byteAt(position);
    if (next < low || next > high) return ReplacementCharacter;
    codePoint = (codePoint << 6) | (next & 0x3Fu);
    ++position;
    low = 0x80;
    high = 0xBF;
  }
  return codePoint;
}

// Calls `visit` with every UTF-16 code unit of `text`, in order: one unit for a
// character of the basic plane, a surrogate pair for any other.
template <class Visitor>
constexpr void ForEachUtf16Unit(std::string_view text, Visitor&& visit) {
  std::size_t position = 0;
  while (position < text.size()) {
    const char32_t codePoint = DecodeNext(text, position);
    if (codePoint < 0x10000) {
      visit(static_cast<char16_t>(codePoint));
    } else {
      const char32_t offset = codePoint - 0x10000;
      visit(static_cast<char16_t>(0xD800 + (offset >> 10)));
      visit(static_cast<char16_t>(0xDC00 + (offset & 0x3FF)));
    }
  }
}

}  // namespace kv::Utf8
