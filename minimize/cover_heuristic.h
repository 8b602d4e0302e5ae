// Covers found quickly, for the exact search to improve on: a greedy cover
// and exchanges of columns that make a cover cheaper.
#pragma once

#include <chrono>
#include <vector>

#include "minimize/bit_rows.h"
#include "minimize/cover_solver.h"

namespace kmap {

// A covering problem's matrix both ways and its costs.
struct CoverMatrix {
    BitRows rowColumns;  // row r: the columns covering it
    BitRows columnRows;  // column c: the rows it covers
    std::vector<CoverCost> costs;
};

// Columns out of `columns` covering every row of `rows`: those of `first`
// that cover a row, then again and again the column covering the most rows
// left per cost (ties to the lower `rank`, when given, then the lower
// index), without the columns then found redundant, the dearest first.
std::vector<int> greedyCover(const CoverMatrix& matrix, const Bits& rows, const Bits& columns,
                             const std::vector<int>& first, const std::vector<double>& rank);

// Makes `cover` (columns covering every row of `rows`) cheaper while it can:
// one column of `columns` comes in and the columns it makes redundant go,
// the dearest first, when they cost more than it; a cover never grows past
// `limit` columns (no limit when negative). Stops at `deadline`. `work`,
// when given, gets the entries of the matrix looked at added to it.
std::vector<int> exchangeColumns(
    const CoverMatrix& matrix, const Bits& rows, const Bits& columns, std::vector<int> cover, int limit,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max(),
    long long* work = nullptr);

}  // namespace kmap
