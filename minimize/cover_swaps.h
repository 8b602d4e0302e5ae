// A covering problem's columns and rows as flat lists both ways, and the
// swaps that make a cover cheaper: one column for a cheaper one, two
// columns for one or for two cheaper together.
#pragma once

#include <chrono>
#include <vector>

#include "minimize/cover_solver.h"

namespace kmap {

// The rows of column c are columnRows[columnStart[c]] up to
// columnRows[columnStart[c + 1]]; the columns of row r likewise.
struct CoverLists {
    explicit CoverLists(const CoverProblem& problem);

    int rowCount() const { return static_cast<int>(rowStart.size()) - 1; }
    int columnCount() const { return static_cast<int>(columnStart.size()) - 1; }
    const int* rowsBegin(int c) const { return columnRows.data() + columnStart[c]; }
    const int* rowsEnd(int c) const { return columnRows.data() + columnStart[c + 1]; }
    const int* columnsBegin(int r) const { return rowColumns.data() + rowStart[r]; }
    const int* columnsEnd(int r) const { return rowColumns.data() + rowStart[r + 1]; }
    int columnsOf(int r) const { return rowStart[r + 1] - rowStart[r]; }

    std::vector<int> columnStart{0};
    std::vector<int> columnRows;
    std::vector<int> rowStart{0};
    std::vector<int> rowColumns;
};

// Makes `cover` (columns covering every row) cheaper while some swap does
// and `deadline` has not passed: drops a redundant column, swaps a column
// for the cheapest that covers the rows only it covers, or two columns for
// one or two that cover the rows only they cover and cost less together.
std::vector<int> swapCheaper(
    const CoverLists& lists, const std::vector<CoverCost>& costs, const std::vector<int>& cover,
    std::chrono::steady_clock::time_point deadline = std::chrono::steady_clock::time_point::max());

}  // namespace kmap
