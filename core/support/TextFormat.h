#pragma once

#include <cstdint>
#include <locale>
#include <string>

// Numbers as the game writes them. The data, the wire and the log use the
// invariant forms: the same bytes on every machine, with "." as the decimal
// point and no digit grouping. Numbers the player reads in tooltips use the
// shown forms, which take the decimal separator of the user's locale.
namespace kv::TextFormat {

// The fixed-point forms "F0", "F1", "F2", ...: the exact decimal value of the
// binary `value`, rounded to `decimals` places with ties to even (0.125 gives
// "0.12", 2.5 gives "2" with no decimals). A negative value keeps its sign even
// when it rounds to zero, so -0.0 and -0.001 give "-0.00" with two decimals.
// Not-a-number and the infinities give "NaN", "Infinity" and "-Infinity".
// `decimals` must lie in 0..99, else std::invalid_argument.
std::string Fixed(double value, int decimals);

// The general form "G" of a single-precision number: at most 7 significant
// digits, no trailing zeros, plain notation unless the exponent is below -4 or
// above 6 ("2.5", "0.0001", "1234567", "1E+07", "1.5E-05"). Zero, negative zero
// included, gives "0".
std::string General(float value);

// Plain decimal digits with a leading "-" for negative values.
std::string Integer(std::int64_t value);

// Fixed and General with the user's decimal separator; nothing else of the
// locale (no digit grouping).
std::string ShownFixed(double value, int decimals);
std::string ShownGeneral(float value);

// The user's locale: the classic one until the program sets the device's at start.
const std::locale& UserLocale();
void UserLocale(const std::locale& locale);

}  // namespace kv::TextFormat
