// Exact minimisation: the prime implicants of ON and don't-care are the
// columns of a covering problem whose rows are the ON minterms, each column
// costing one term and its literals. The deadline is
// watched from the start; when it passes before the search has a cover, the
// caller's fallback cover is the answer.
#include "minimize/minimizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <vector>

#include "minimize/cover_solver.h"
#include "minimize/prime_implicants.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PRIMES_PER_CLOCK_READ = 256;
// A term costs more than all the literals of any cover (at most 2^11 terms
// of 11 literals), so the cheapest cover has the fewest terms, then literals.
constexpr CoverCost TERM_COST = CoverCost{1} << 15;

TruthTable usedCells(int variableCount) { return ~TruthTable() >> (TRUTH_TABLE_SIZE - (1 << variableCount)); }

// Entry i: the minterms with variable i true.
std::array<TruthTable, MAX_INPUTS> variableTables() {
    std::array<TruthTable, MAX_INPUTS> tables;
    for (int m = 0; m < TRUTH_TABLE_SIZE; ++m) {
        for (int i = 0; i < MAX_INPUTS; ++i) tables[i][m] = ((m >> i) & 1) != 0;
    }
    return tables;
}

// The minterms of `cube` over the first variableCount variables.
TruthTable cubeCells(const Cube& cube, int variableCount) {
    static const std::array<TruthTable, MAX_INPUTS> variables = variableTables();
    TruthTable cells = usedCells(variableCount);
    for (int i = 0; i < variableCount; ++i) {
        if (((cube.mask >> i) & 1) == 0) continue;
        cells &= ((cube.value >> i) & 1) != 0 ? variables[i] : ~variables[i];
    }
    return cells;
}

// Whether `cubes` cover every minterm of `on` and none outside `allowed`.
bool covers(const std::vector<Cube>& cubes, const TruthTable& on, const TruthTable& allowed,
            int variableCount) {
    TruthTable covered;
    for (const Cube& cube : cubes) {
        const TruthTable cells = cubeCells(cube, variableCount);
        if ((cells & ~allowed).any()) return false;
        covered |= cells;
    }
    return (on & ~covered).none();
}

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

int literals(const Cube& cube) { return std::popcount(static_cast<unsigned>(cube.mask)); }

// Fewer terms, or as many and fewer literals.
bool cheaper(const std::vector<Cube>& a, const std::vector<Cube>& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    int difference = 0;
    for (const Cube& cube : a) difference += literals(cube);
    for (const Cube& cube : b) difference -= literals(cube);
    return difference < 0;
}

// The variables f depends on: those whose every minterm's neighbour across
// it has the same ON and don't-care values. No prime has a literal of
// another, so f over its own variables alone has the same minimal covers.
unsigned usedVariables(const TruthTable& on, const TruthTable& dontCare, int variableCount) {
    static const std::array<TruthTable, MAX_INPUTS> variables = variableTables();
    unsigned used = 0;
    for (int i = 0; i < variableCount; ++i) {
        const std::size_t shift = std::size_t{1} << i;
        const TruthTable& upper = variables[i];
        const bool same =
            ((on ^ (on << shift)) & upper).none() && ((dontCare ^ (dontCare << shift)) & upper).none();
        if (!same) used |= 1U << i;
    }
    return used;
}

// Minterm m' of the variables in `used`, numbered from 0, as a minterm of all.
unsigned spread(unsigned compact, unsigned used) {
    unsigned m = 0;
    for (unsigned bits = used; bits != 0; bits &= bits - 1, compact >>= 1) {
        if ((compact & 1) != 0) m |= bits & -bits;
    }
    return m;
}

unsigned gather(unsigned m, unsigned used) {
    unsigned compact = 0;
    int k = 0;
    for (unsigned bits = used; bits != 0; bits &= bits - 1, ++k) {
        if ((m & bits & -bits) != 0) compact |= 1U << k;
    }
    return compact;
}

}  // namespace

Cover minimizeSum(const BooleanFunction& f, Clock::time_point deadline) {
    return minimizeSum(f, deadline, {});
}

Cover minimizeSum(const BooleanFunction& f, Clock::time_point deadline, const std::vector<Cube>& fallback) {
    const int n = std::clamp(f.variableCount, 0, MAX_INPUTS);
    const TruthTable cells = usedCells(n);
    const TruthTable on = f.on & ~f.dontCare & cells;
    if (on.none()) return {};
    const TruthTable allowed = (f.on | f.dontCare) & cells;
    const unsigned used = usedVariables(on, f.dontCare & cells, n);
    if (std::popcount(used) < n) {
        // The same function over fewer variables: far fewer subsets to expand.
        const int k = std::popcount(used);
        BooleanFunction fewer{k, {}, {}};
        // m runs through the minterms over `used` in increasing order.
        for (unsigned compact = 0, m = 0; compact < (1U << k); ++compact, m = ((m | ~used) + 1) & used) {
            fewer.on[compact] = on[m];
            fewer.dontCare[compact] = f.dontCare[m];
        }
        std::vector<Cube> fewerFallback;
        fewerFallback.reserve(fallback.size());
        for (const Cube& cube : fallback)
            fewerFallback.push_back({static_cast<std::uint16_t>(gather(cube.mask, used)),
                                     static_cast<std::uint16_t>(gather(cube.value, used))});
        Cover cover = minimizeSum(fewer, deadline, fewerFallback);
        for (Cube& cube : cover.cubes)
            cube = {static_cast<std::uint16_t>(spread(cube.mask, used)),
                    static_cast<std::uint16_t>(spread(cube.value, used))};
        return cover;
    }
    // Checked only when needed: most answers never need it.
    const auto fallbackUsable = [&] { return !fallback.empty() && covers(fallback, on, allowed, n); };
    const auto outOfTime = [&] { return Cover{fallback, false}; };
    std::vector<int> rowOf(static_cast<std::size_t>(1) << n, -1);
    int rowCount = 0;
    for (int m = 0; m < (1 << n); ++m) {
        if (on[m]) rowOf[m] = rowCount++;
    }
    const std::vector<Cube> primes = primeImplicants(allowed, n);
    CoverProblem problem{rowCount, {}, {}, -1, {}};
    std::vector<Cube> columns;
    for (std::size_t p = 0; p < primes.size(); ++p) {
        // A function of few primes is left to the search, which proves the easy ones at once.
        if (p % PRIMES_PER_CLOCK_READ == PRIMES_PER_CLOCK_READ - 1 && Clock::now() >= deadline &&
            fallbackUsable())
            return outOfTime();
        std::vector<int> rows = coveredRows(primes[p], n, rowOf);
        if (rows.empty()) continue;  // covers only don't-cares
        problem.columnRows.push_back(std::move(rows));
        columns.push_back(primes[p]);
    }
    for (const Cube& cube : columns) problem.columnCosts.push_back(TERM_COST + literals(cube));
    const CoverSolution solution = solveCover(problem, deadline);
    Cover cover{{}, solution.proven};
    for (int c : solution.columns) cover.cubes.push_back(columns[c]);
    if (!cover.proven && cheaper(fallback, cover.cubes) && fallbackUsable()) return outOfTime();
    return cover;
}

Cover minimizeProduct(const BooleanFunction& f, Clock::time_point deadline) {
    const TruthTable cells = usedCells(std::clamp(f.variableCount, 0, MAX_INPUTS));
    return minimizeSum({f.variableCount, ~(f.on | f.dontCare) & cells, f.dontCare}, deadline);
}

}  // namespace kmap
