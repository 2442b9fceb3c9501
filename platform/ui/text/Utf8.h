#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "net/Utf8Decoder.h"

// Texts are UTF-8; fields edit and count them by code point. Decoding is the
// layer's one decoder (a broken sequence reads as one U+FFFD).
namespace ui::Utf8 {

using engine::utf8::DecodeNext;
using engine::utf8::kReplacement;

// Appends the code point (U+FFFD for a surrogate or a value above U+10FFFF).
void Append(std::string& out, char32_t codePoint);
// The code points of the text.
std::u32string Decode(std::string_view text);
std::string Encode(std::u32string_view text);

}  // namespace ui::Utf8
