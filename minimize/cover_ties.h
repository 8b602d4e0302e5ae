// The choice among equally cheap covers: of all the cheapest covers, the
// first in a given order of the columns.
#pragma once

#include <chrono>
#include <vector>

#include "minimize/cover_solver.h"

namespace kmap {

// `cheapest` is a cheapest cover of `problem` (every column costing more than
// 0, no column limit). The answer is the cheapest cover that comes first when
// each cover's columns are listed in `order` (every column once) and the
// lists are compared column by column: its first column is the earliest that
// any cheapest cover has, and so on. Each column in turn is tried by an exact
// search of what is left; when one of them reaches `deadline`, the answer is
// the first found so far, still a cheapest cover, and proven is false.
CoverSolution firstCheapestCover(const CoverProblem& problem, const std::vector<int>& cheapest,
                                 const std::vector<int>& order,
                                 std::chrono::steady_clock::time_point deadline);

}  // namespace kmap
