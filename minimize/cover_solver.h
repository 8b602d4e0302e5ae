// An exact solver for the weighted covering problem: choose columns of the
// least total cost so that every row has a chosen column.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace kmap {

using CoverCost = std::int64_t;

// columnRows[c]: the rows column c covers, each below rowCount;
// columnCosts[c]: its cost, at least 0. With a columnLimit of 0 or more, a
// cover has at most that many columns. `start`, when not empty, is a cover
// within the limit for the search to improve on. columnFloor: a number of
// columns every cover is known to have at least (the caller's knowledge,
// which the bounds then use: a search for the fewest literals with a
// proven number of terms gives it as both floor and limit).
struct CoverProblem {
    int rowCount = 0;
    std::vector<std::vector<int>> columnRows;
    std::vector<CoverCost> columnCosts;
    int columnLimit = -1;
    std::vector<int> start;
    int columnFloor = 0;
};

// What `columns` cost together at `costs`.
inline CoverCost costOfColumns(const std::vector<CoverCost>& costs, const std::vector<int>& columns) {
    CoverCost cost = 0;
    for (int c : columns) cost += costs[c];
    return cost;
}

// The entries of the problem's matrix: every column's rows, counted.
inline std::size_t entryCount(const CoverProblem& problem) {
    std::size_t entries = 0;
    for (const std::vector<int>& rows : problem.columnRows) entries += rows.size();
    return entries;
}

// The chosen columns in increasing order. proven is false when the search
// stopped at its deadline or its work; the columns then still cover every row.
struct CoverSolution {
    std::vector<int> columns;
    bool proven = true;
};

// The cheapest cover; among equally cheap ones, the first the search finds,
// the same for the same problem. Every row must lie in some column, and
// without a start some cover must keep within the limit.
CoverSolution solveCover(const CoverProblem& problem, std::chrono::steady_clock::time_point deadline);
// The same, stopping unproven also once the search has done `work` units of
// work (a unit is about one entry of the matrix looked at by the bound or
// the heuristics). Work is counted, not timed: the same problem and work
// give the same answer on every run and under any load, and the deadline
// only stops the search sooner.
CoverSolution solveCover(const CoverProblem& problem, std::chrono::steady_clock::time_point deadline,
                         long long work);

}  // namespace kmap
