// A truth table written as a column of values: 0, 1 or x (a don't-care) for
// each input combination in the textbook order, the first variable the most
// significant bit. Blanks, line ends and commas between the values are
// ignored, and "#" starts a comment that runs to the end of its line.
#pragma once

#include <string>
#include <string_view>

#include "minimize/boolean_function.h"

namespace kmap {

struct TruthTableColumn {
    int variableCount = 0;  // the count of values is 2 to this power
    TruthTable on;          // textbook numbers
    TruthTable dontCare;
    std::string error;  // empty when the column was read
    int errorLine = 0;  // the line of the bad character, counted from 1; 0 for the column as a whole
};
TruthTableColumn readTruthTableColumn(std::string_view text);

// True when an option's value is a column itself rather than a file's name:
// nothing but values, blanks and commas.
bool isColumnText(std::string_view value);

}  // namespace kmap
