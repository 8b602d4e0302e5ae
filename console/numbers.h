// Number texts and the conversion of numbers to whole values.
#pragma once

#include <string>
#include <string_view>

namespace kmap {

// "-" or a blank, then the digits: 11 as " 11", -3 as "-3", 0.5 as " 0.5".
// Up to seven significant digits; a very large or small magnitude uses an
// exponent (" 1E+20").
std::string numberToText(float value);

// The decimal number at the start of a text: sign, digits, point, fraction,
// exponent. Blanks, tabs, line feeds and carriage returns are ignored
// anywhere; reading stops at the first other character; no digit gives 0. A
// magnitude beyond single precision comes out as the largest finite float of
// that sign, so that clamping still works.
float textToNumber(std::string_view text);

// Nearest whole number, halves to even, for a number used as a position,
// count, index, colour or code.
int toWhole(float value);

}  // namespace kmap
