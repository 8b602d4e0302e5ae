// Truth tables as 64-cell words, for the work before the search that would
// otherwise run over all 2048 cells of a table however few the variables.
#pragma once

#include <array>
#include <cstdint>

#include "minimize/boolean_function.h"

namespace kmap {

inline constexpr int WORD_CELLS = 64;
inline constexpr int WORD_VARIABLES = 6;  // variables 0 to 5 select a cell inside a word

// For variable i below 6, the cells inside a word whose bit i is 0.
inline constexpr std::array<std::uint64_t, WORD_VARIABLES> LOWER_HALVES = {
    0x5555555555555555ULL, 0x3333333333333333ULL, 0x0F0F0F0F0F0F0F0FULL,
    0x00FF00FF00FF00FFULL, 0x0000FFFF0000FFFFULL, 0x00000000FFFFFFFFULL,
};

// Word w holds cells 64w to 64w + 63, cell 64w in bit 0. Only the first
// tableWordCount(n) words mean anything for n variables; in the last, the
// bits past 2^n cells are 0.
using TableWords = std::array<std::uint64_t, TRUTH_TABLE_SIZE / WORD_CELLS>;

inline int tableWordCount(int variableCount) {
    return variableCount <= WORD_VARIABLES ? 1 : 1 << (variableCount - WORD_VARIABLES);
}

// The first 2^variableCount cells of `table`.
TableWords tableWords(const TruthTable& table, int variableCount);

// The table of the first tableWordCount(variableCount) words.
TruthTable tableOf(const TableWords& words, int variableCount);

// The cells of `cube` over the first variableCount variables.
TableWords cubeWords(const Cube& cube, int variableCount);
// Adds them to `cells`, touching only its first tableWordCount words.
void addCubeWords(const Cube& cube, int variableCount, TableWords& cells);

// The variables on which ON or don't-care changes somewhere: a bit set for
// each variable i whose every cell's neighbour across it may differ.
unsigned dependedVariables(const TableWords& on, const TableWords& dontCare, int variableCount);

inline bool cellOf(const TableWords& words, unsigned m) {
    return ((words[m / WORD_CELLS] >> (m % WORD_CELLS)) & 1) != 0;
}

}  // namespace kmap
