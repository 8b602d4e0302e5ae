// Boolean formulas: letters A to K (lower case the complement), NOT as a
// prefix "!" or "~" or a postfix "'", AND by juxtaposition or "*", "." or
// "&", XOR "^", OR "+" or "|", parentheses and the constants 0 and 1; NOT
// binds tightest, then AND, then XOR, then OR. Blanks and tabs are ignored.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "map/map_geometry.h"
#include "minimize/boolean_function.h"

namespace kmap {

// The slot of the map each letter "A" to "K" stands in; -1 for a letter the
// map does not show.
using LetterSlots = std::array<int, MAX_INPUTS>;
// The slots of the map's letters.
LetterSlots letterSlots(const MapGeometry& geometry);

// The truth table of a formula over `variableCount` map variables, or a
// message naming the character (and its column) where it goes wrong.
struct FormulaValue {
    TruthTable table;
    std::string error;  // empty when the formula was read
};
FormulaValue evaluateFormula(std::string_view text, const LetterSlots& slots, int variableCount);

// The letters "A" to "K" the formula uses, in upper case, in the order of
// their first occurrence: what the map scans for its variables.
std::string formulaLetters(std::string_view text);

}  // namespace kmap
