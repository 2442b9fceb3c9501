#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/support/TextFormat.h"
#include "core/tables/WholeNumber.h"

// Tooltip templates: texts written in the definitions with upper-case
// placeholders in braces ("{NAME}"), filled in by each level of a definition.
namespace kv::Placeholders {

// Replaces every occurrence of `placeholder` in `text` by `value`. The value is
// not searched again, so a value that holds the placeholder stays as it is.
inline void Replace(std::string& text, std::string_view placeholder, std::string_view value) {
  if (placeholder.empty()) return;
  for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at)) {
    text.replace(at, placeholder.size(), value);
    at += value.size();
  }
}

// A fraction (0.05) as whole percent digits ("5"): times 100 in single
// precision, to the nearest, halves to even.
inline std::string Percent(float fraction) {
  const float percent = fraction * 100.0f;
  return TextFormat::Integer(WholeNumber::RoundHalfToEven<std::int32_t>(percent));
}

}  // namespace kv::Placeholders
