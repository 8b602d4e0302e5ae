// A Boolean function over up to eleven variables as a truth table, and the
// cubes and covers the minimiser returns.
#pragma once

#include <bitset>
#include <cstdint>
#include <vector>

namespace kmap {

inline constexpr int MAX_INPUTS = 11;
inline constexpr int TRUTH_TABLE_SIZE = 1 << MAX_INPUTS;

// Bit m is minterm m; variable i is bit i of m.
using TruthTable = std::bitset<TRUTH_TABLE_SIZE>;

// Every cell of a function of variableCount variables (0 to 11).
inline TruthTable tableCells(int variableCount) {
    return ~TruthTable() >> (TRUTH_TABLE_SIZE - (1 << variableCount));
}

// The ON set and the don't-care set over the first variableCount variables;
// a don't-care wins over ON, and bits at or above 2^variableCount are ignored.
struct BooleanFunction {
    int variableCount = 0;
    TruthTable on;
    TruthTable dontCare;
};

// A product term: mask bit i set when variable i is a literal; value bit i
// is 1 for the true form and 0 for the complement (0 outside the mask).
struct Cube {
    std::uint16_t mask = 0;
    std::uint16_t value = 0;
};

// The terms of a cover; proven is false when the search stopped at its
// deadline before it could show that no smaller cover exists.
struct Cover {
    std::vector<Cube> cubes;
    bool proven = true;
};

}  // namespace kmap
