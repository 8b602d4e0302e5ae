// The longest expression the editor takes: 319 characters of one-letter terms
// ("A+B+C+..."), cycling through every letter in both cases. The heaviest map
// there is, shared by the tests and the benchmarks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "session/constants.h"

namespace kmap::test {

inline std::string longestExpression() {
    constexpr std::string_view LETTERS = "ABCDEFGHIJKabcdefghijk";
    std::string expression(1, LETTERS[0]);
    for (std::size_t i = 1; expression.size() + 2 <= static_cast<std::size_t>(MAX_EXPRESSION_LENGTH); ++i) {
        expression += '+';
        expression += LETTERS[i % LETTERS.size()];
    }
    return expression;
}

}  // namespace kmap::test
