/*
 * Accepts a pet name by checking its encoding, then its length, then each code point.
 */
#include "inventory/petbag/PetName.h"

#include "engine/text/Utf8.h"

namespace kv {

bool PetName::IsValid(std::string_view name) {
  if (!engine::utf8::IsValid(name)) return false;
  // A character above U+FFFF adds two, so nine such characters make 18 and fail.
  int units = 0;
  engine::utf8::ForEachUtf16Unit(name, [&units](char16_t) { ++units; });
  if (units < 1 || units > kMaxUnits) return false;
  for (const char32_t c : engine::utf8::Decode(name))
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == U'<' || c == U'\uFFFD') return false;
  return true;
}

}  // namespace kv
