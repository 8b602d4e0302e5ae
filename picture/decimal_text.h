// Numbers as the drawings write them: short, with no digits that say nothing.
#pragma once

#include <string>

namespace kmap {

// `value` rounded to `decimals` decimals (0 to 6), without trailing zeros or
// a trailing point, and "0" for a value that rounds to minus zero.
std::string decimalText(double value, int decimals);

}  // namespace kmap
