#include "social/Guild.h"

#include "core/tables/SinglePrecision.h"
#include "core/tables/WholeNumber.h"
#include "engine/text/Utf8.h"

namespace kv {
namespace {

// White space as Unicode counts it (separators and the control characters
// tab to carriage return, next line), so that no invisible name reads as a guild.
bool IsWhiteSpace(char32_t c) {
  return c == U' ' || (c >= U'\t' && c <= U'\r') || c == U'\u0085' || c == U'\u00A0' || c == U'\u1680' ||
         (c >= U'\u2000' && c <= U'\u200A') || c == U'\u2028' || c == U'\u2029' || c == U'\u202F' ||
         c == U'\u205F' || c == U'\u3000';
}

}  // namespace

bool Guild::HasName() const {
  for (std::size_t position = 0; position < name.size();)
    if (!IsWhiteSpace(engine::utf8::DecodeNext(name, position))) return true;
  return false;
}

std::int64_t Guild::experienceMax() const {
  const float growth = SinglePrecision::Pow(1.1f, static_cast<float>(level));
  return WholeNumber::RoundHalfToEven<std::int64_t>(growth * 10000.0f);
}

}  // namespace kv
