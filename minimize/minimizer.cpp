// Exact minimisation: the prime implicants of ON and don't-care are the
// columns of a covering problem whose rows are the ON minterms. It is solved
// twice: first for the fewest terms, then, with that many terms at most, for
// the fewest literals, starting from the first answer.
#include "minimize/minimizer.h"

#include <algorithm>
#include <bit>
#include <vector>

#include "minimize/cover_solver.h"
#include "minimize/prime_implicants.h"

namespace kmap {

namespace {

TruthTable usedCells(int variableCount) { return ~TruthTable() >> (TRUTH_TABLE_SIZE - (1 << variableCount)); }

// The rows of cube c: the indices in `rowOf` of its ON minterms.
std::vector<int> coveredRows(const Cube& cube, int variableCount, const std::vector<int>& rowOf) {
    std::vector<int> rows;
    const unsigned free = ((1u << variableCount) - 1) & ~static_cast<unsigned>(cube.mask);
    for (unsigned part = free;; part = (part - 1) & free) {
        const int row = rowOf[cube.value | part];
        if (row >= 0) rows.push_back(row);
        if (part == 0) break;
    }
    std::sort(rows.begin(), rows.end());
    return rows;
}

}  // namespace

Cover minimizeSum(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline) {
    const int n = std::clamp(f.variableCount, 0, MAX_INPUTS);
    const TruthTable cells = usedCells(n);
    const TruthTable on = f.on & ~f.dontCare & cells;
    if (on.none()) return {};
    std::vector<int> rowOf(static_cast<std::size_t>(1) << n, -1);
    int rowCount = 0;
    for (int m = 0; m < (1 << n); ++m) {
        if (on[m]) rowOf[m] = rowCount++;
    }
    const std::vector<Cube> primes = primeImplicants((f.on | f.dontCare) & cells, n);
    CoverProblem problem{rowCount, {}, {}, -1, {}};
    std::vector<Cube> columns;
    for (const Cube& prime : primes) {
        std::vector<int> rows = coveredRows(prime, n, rowOf);
        if (rows.empty()) continue;  // covers only don't-cares
        problem.columnRows.push_back(std::move(rows));
        columns.push_back(prime);
    }
    problem.columnCosts.assign(columns.size(), 1);
    const CoverSolution fewestTerms = solveCover(problem, deadline);
    problem.columnCosts.clear();
    for (const Cube& cube : columns)
        problem.columnCosts.push_back(std::popcount(static_cast<unsigned>(cube.mask)));
    problem.columnLimit = static_cast<int>(fewestTerms.columns.size());
    problem.start = fewestTerms.columns;
    const CoverSolution fewestLiterals = solveCover(problem, deadline);
    Cover cover{{}, fewestTerms.proven && fewestLiterals.proven};
    for (int c : fewestLiterals.columns) cover.cubes.push_back(columns[c]);
    return cover;
}

Cover minimizeProduct(const BooleanFunction& f, std::chrono::steady_clock::time_point deadline) {
    const TruthTable cells = usedCells(std::clamp(f.variableCount, 0, MAX_INPUTS));
    return minimizeSum({f.variableCount, ~(f.on | f.dontCare) & cells, f.dontCare}, deadline);
}

}  // namespace kmap
