// The functions the minimiser benchmark runs, generated from a fixed seed:
// typed-style expressions, random truth tables and classic hard functions.
#pragma once

#include <string>
#include <vector>

#include "minimize/boolean_function.h"

namespace kmap::bench {

struct MinimizeCase {
    std::string name;
    BooleanFunction function;
    std::string expression;  // the typed expression, empty for the other sets
};

// 300 sums of 1 to 12 terms of 1 to 6 literals over 4, 6, 8 and 11 variables.
std::vector<MinimizeCase> typedCases();
// 100 random tables over 8 to 11 variables, 10% to 90% ON.
std::vector<MinimizeCase> denseCases();
// Parity, majority and other thresholds of 11 variables, and functions with don't-cares.
std::vector<MinimizeCase> classicCases();
// 350 symmetric functions of 7 variables (ON by the number of ones), with 0
// to 3 of the variables complemented and 5% to 15% of the cells don't-cares.
std::vector<MinimizeCase> symmetricCases();
// `count` typed-style expressions over up to 11 variables, one a line.
std::vector<std::string> typedLines(int count);

}  // namespace kmap::bench
