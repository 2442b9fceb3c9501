/*
 * Parses signed decimal integers of both widths through one template, which trims blanks, deals
 * with the plus sign itself and falls back to the caller's value.
 */
#include "core/support/Extensions.h"

#include <charconv>
#include <system_error>

namespace kv {
namespace {

constexpr std::string_view kBlanks = " \t\n\v\f\r";

template <class Integer>
Integer ParseDecimal(std::string_view value, Integer errVal) {
  const auto first = value.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return errVal;
  value = value.substr(first, value.find_last_not_of(kBlanks) - first + 1);

  // from_chars takes a minus but no plus; a plus may only stand before a digit.
  if (value.front() == '+') {
    value.remove_prefix(1);
    // Without this test "+-5" would lose its plus and parse as -5.
    if (value.empty() || value.front() == '-') return errVal;
  }
  Integer result{};
  const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result, 10);
  // from_chars stops quietly at the first foreign character, so "12a" yields 12 and only the end
  // test rejects it.
  if (error != std::errc{} || end != value.data() + value.size()) return errVal;
  return result;
}

}  // namespace

std::int32_t Extensions::ToInt(std::string_view value, std::int32_t errVal) { return ParseDecimal(value, errVal); }

std::int64_t Extensions::ToLong(std::string_view value, std::int64_t errVal) { return ParseDecimal(value, errVal); }

}  // namespace kv
