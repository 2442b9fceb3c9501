/*
 * Turns characters into UTF-8 bytes and back; broken bytes decode to U+FFFD, so only well-formed
 * text survives the round trip unchanged.
 */
#include "engine/text/Utf8.h"

namespace engine::utf8 {

void Append(std::string& out, char32_t c) {
  // Neither has a UTF-8 form, so replacing them here keeps whatever Encode produces well formed.
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    // U+20AC becomes 0xE2, 0x82, 0xAC: its top 4 bits, then two groups of 6.
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

std::u32string Decode(std::string_view text) {
  std::u32string out;
  // Each character uses up at least one byte, so this is room enough.
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) out.push_back(DecodeNext(text, at));
  return out;
}

std::string Encode(std::u32string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char32_t c : text) Append(out, c);
  return out;
}

}  // namespace engine::utf8
