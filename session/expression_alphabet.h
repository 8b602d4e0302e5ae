// The characters an expression is written in, for the line editor that types
// it and the batch mode that checks it.
#pragma once

#include <string_view>

#include "session/constants.h"

namespace kmap {

// The variables "A" to "K" in both forms, the "+" that separates terms and the blank.
inline constexpr std::string_view EXPRESSION_CHARACTERS = "ABCDEFGHIJKabcdefghijk+ ";
static_assert(EXPRESSION_CHARACTERS.size() == 2 * MAX_VARIABLES + 2);
inline constexpr char OR_SIGN = '+';
// Typed or given in place of "+", and read as it.
inline constexpr char OR_ALIAS = '=';

inline constexpr bool isExpressionCharacter(char ch) {
    return EXPRESSION_CHARACTERS.find(ch) != std::string_view::npos;
}

// The character as an expression holds it: "=" becomes "+".
inline constexpr char expressionCharacter(char ch) { return ch == OR_ALIAS ? OR_SIGN : ch; }

}  // namespace kmap
