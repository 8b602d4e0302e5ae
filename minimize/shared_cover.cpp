// The multi-output primes are the columns of a covering problem whose rows
// are the pairs (ON minterm, output), a column covering the ON minterms of
// every output it lies in. Before the search the problem is made smaller
// where it is kept as lists: identical rows are one, and the columns that
// are a row's only one are taken. What is left goes to the cover search
// (a term costing more than all literals) in rounds of counted work, which
// give a bound on the number of terms when they cannot prove their answer;
// the time limit only stops them.
#include "minimize/shared_cover.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <map>
#include <queue>

#include "minimize/cover_schedule.h"
#include "minimize/cover_solver.h"
#include "minimize/lagrangian_bound.h"
#include "minimize/minimizer.h"
#include "minimize/multi_output_primes.h"
#include "minimize/prime_cover.h"
#include "minimize/table_words.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

// A term costs more than all the literals of any cover (at most 2^11 ON
// minterms for each of 4096 outputs, a term of 11 literals for each).
constexpr CoverCost SHARED_TERM_COST = CoverCost{1} << 27;
// The multi-output primes' table of output sets (3^n sets of one bit an
// output) and the rows of all columns together are kept below these, about
// 64 MiB each; a larger problem has each output minimised on its own.
constexpr double SET_WORDS_LIMIT = 1 << 23;
constexpr std::size_t INCIDENCE_LIMIT = std::size_t{1} << 24;
// The searches' matrices hold rows times columns bits twice; larger
// problems get the greedy cover and the local search.
constexpr double DENSE_BITS_LIMIT = 1u << 28;
// The share of the time, from the start, that the rounds of the cover
// search may take, the rest left for the bound on the number of terms when
// they cannot prove their answer. The share only decides when the rounds
// stop, never which cover they keep.
constexpr int ROUNDS_SHARE = 90;
constexpr int BOUND_STEPS = 300;

// The covering problem of the distinct outputs.
struct SharedProblem {
    int variableCount = 0;
    std::vector<TableWords> on;  // each distinct output's ON cells that are not don't-cares
    std::vector<MultiOutputPrime> columns;
    std::vector<std::vector<int>> columnRows;
    int rowCount = 0;
};

// Row r of distinct output d and minterm m: rowBase[d] plus m's rank among d's ON cells.
// Nothing when the problem is too large to keep: its table of output sets
// or its columns' rows past their limits.
std::optional<SharedProblem> buildProblem(int n, std::vector<TableWords> on,
                                          const std::vector<TableWords>& allowed) {
    double cubes = 1;
    for (int i = 0; i < n; ++i) cubes *= 3;
    const std::size_t setWords = (allowed.size() + 63) / 64;
    if (cubes * static_cast<double>(setWords) > SET_WORDS_LIMIT) return std::nullopt;
    SharedProblem problem;
    problem.variableCount = n;
    const int words = tableWordCount(n);
    std::vector<int> rowBase;
    std::vector<std::array<int, TRUTH_TABLE_SIZE / WORD_CELLS>> wordRank(on.size());
    for (std::size_t d = 0; d < on.size(); ++d) {
        rowBase.push_back(problem.rowCount);
        for (int w = 0; w < words; ++w) {
            wordRank[d][w] = problem.rowCount - rowBase[d];
            problem.rowCount += std::popcount(on[d][w]);
        }
    }
    std::vector<MultiOutputPrime> primes =
        multiOutputPrimes(allowed, n, nullptr).value_or(std::vector<MultiOutputPrime>{});
    std::size_t incidences = 0;
    for (MultiOutputPrime& prime : primes) {
        const TableWords cells = cubeWords(prime.cube, n);
        std::vector<int> rows;
        for (const int d : prime.outputs) {
            for (int w = 0; w < words; ++w) {
                for (std::uint64_t bits = cells[w] & on[d][w]; bits != 0; bits &= bits - 1) {
                    const std::uint64_t below = (bits & -bits) - 1;
                    rows.push_back(rowBase[d] + wordRank[d][w] + std::popcount(on[d][w] & below));
                }
            }
        }
        if (rows.empty()) continue;
        incidences += rows.size();
        if (incidences > INCIDENCE_LIMIT) return std::nullopt;
        problem.columns.push_back(std::move(prime));
        problem.columnRows.push_back(std::move(rows));
    }
    problem.on = std::move(on);
    return problem;
}

// What is left of the problem once identical rows are one and the columns
// that are a row's only one are taken.
struct ReducedProblem {
    std::vector<int> taken;  // columns of the shared problem
    CoverProblem problem;
    std::vector<int> columnOf;  // the shared problem's column of each column left
};

ReducedProblem reduce(const SharedProblem& shared) {
    std::vector<std::vector<int>> rowColumns(static_cast<std::size_t>(shared.rowCount));
    for (std::size_t c = 0; c < shared.columnRows.size(); ++c) {
        for (const int r : shared.columnRows[c]) rowColumns[r].push_back(static_cast<int>(c));
    }
    ReducedProblem reduced;
    std::vector<bool> covered(rowColumns.size(), false);
    std::vector<bool> taken(shared.columnRows.size(), false);
    for (const auto& columns : rowColumns) {
        if (columns.size() == 1 && !taken[columns[0]]) {
            taken[columns[0]] = true;
            reduced.taken.push_back(columns[0]);
            for (const int r : shared.columnRows[columns[0]]) covered[r] = true;
        }
    }
    // One row for each set of columns among the rows left.
    std::map<std::vector<int>, int> rowOf;
    std::vector<int> newRow(rowColumns.size(), -1);
    for (std::size_t r = 0; r < rowColumns.size(); ++r) {
        if (covered[r]) continue;
        newRow[r] = rowOf.emplace(rowColumns[r], static_cast<int>(rowOf.size())).first->second;
    }
    reduced.problem.rowCount = static_cast<int>(rowOf.size());
    for (std::size_t c = 0; c < shared.columnRows.size(); ++c) {
        std::vector<int> rows;
        for (const int r : shared.columnRows[c]) {
            if (newRow[r] >= 0) rows.push_back(newRow[r]);
        }
        if (rows.empty()) continue;
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        reduced.columnOf.push_back(static_cast<int>(c));
        reduced.problem.columnRows.push_back(std::move(rows));
        reduced.problem.columnCosts.push_back(SHARED_TERM_COST + literalCount(shared.columns[c].cube));
    }
    return reduced;
}

// A cover taking in turn the column of most rows not yet covered per cost
// (its count kept up to date lazily), then dropping the columns the others
// make redundant, last taken first.
std::vector<int> greedyCover(const CoverProblem& problem) {
    std::vector<std::vector<int>> rowColumns(static_cast<std::size_t>(problem.rowCount));
    for (std::size_t c = 0; c < problem.columnRows.size(); ++c) {
        for (const int r : problem.columnRows[c]) rowColumns[r].push_back(static_cast<int>(c));
    }
    std::vector<int> fresh(problem.columnRows.size());
    std::priority_queue<std::pair<double, int>> queue;
    for (std::size_t c = 0; c < fresh.size(); ++c) {
        fresh[c] = static_cast<int>(problem.columnRows[c].size());
        queue.emplace(fresh[c] / static_cast<double>(problem.columnCosts[c]), static_cast<int>(c));
    }
    std::vector<int> coveredBy(rowColumns.size(), 0);
    std::vector<int> cover;
    int left = problem.rowCount;
    while (left > 0 && !queue.empty()) {
        const auto [score, c] = queue.top();
        queue.pop();
        const double now = fresh[c] / static_cast<double>(problem.columnCosts[c]);
        if (fresh[c] == 0) continue;
        if (now < score) {
            queue.emplace(now, c);
            continue;
        }
        cover.push_back(c);
        for (const int r : problem.columnRows[c]) {
            if (coveredBy[r]++ != 0) continue;
            --left;
            for (const int other : rowColumns[r]) --fresh[other];
        }
    }
    for (auto it = cover.rbegin(); it != cover.rend(); ++it) {
        const auto& rows = problem.columnRows[*it];
        if (std::all_of(rows.begin(), rows.end(), [&](int r) { return coveredBy[r] > 1; })) {
            for (const int r : rows) --coveredBy[r];
            *it = -1;
        }
    }
    std::erase(cover, -1);
    std::sort(cover.begin(), cover.end());
    return cover;
}

// A lower bound on the number of columns of any cover.
int columnBound(const CoverProblem& problem, double upper, Clock::time_point deadline) {
    SparseCover sparse;
    sparse.rowCount = problem.rowCount;
    for (const auto& rows : problem.columnRows) {
        sparse.rowIndex.insert(sparse.rowIndex.end(), rows.begin(), rows.end());
        sparse.columnStart.push_back(static_cast<int>(sparse.rowIndex.size()));
        sparse.costs.push_back(1.0);
    }
    Prices prices{std::vector<double>(static_cast<std::size_t>(problem.rowCount), 0.0), 0};
    const LagrangianBound bound = lagrangianBound(
        sparse, std::move(prices), upper, BOUND_STEPS, [upper](double value) { return value > upper - 1; },
        deadline);
    return std::max(0, static_cast<int>(std::ceil(bound.value - 1e-6)));
}

struct Search {
    std::vector<int> columns;
    bool proven = false;
    int termBound = 0;  // of the problem's columns; 0 when unknown
};

// The cheapest cover of the problem left, within the deadline: the rounds of
// counted work, so that a proven cover is the same at every time limit that
// lets it prove, under any load and on every run.
Search solve(const CoverProblem& problem, Clock::time_point deadline) {
    const Clock::time_point start = Clock::now();
    const double bits =
        static_cast<double>(problem.rowCount) * static_cast<double>(problem.columnRows.size());
    if (bits > DENSE_BITS_LIMIT) {
        // Too large for the search's matrices: the greedy cover and the bound.
        Search found{greedyCover(problem), false, 0};
        found.termBound =
            columnBound(problem, static_cast<double>(found.columns.size()), start + (deadline - start) / 4);
        return found;
    }
    const Clock::time_point roundsEnd =
        deadline <= start ? deadline : start + (deadline - start) * ROUNDS_SHARE / 100;
    const RoundsCover rounds = coverInRounds(problem, roundsEnd);
    Search found{rounds.solution.columns, rounds.solution.proven, std::max(0, rounds.termCount)};
    if (!found.proven && rounds.termCount < 0)
        found.termBound = columnBound(problem, static_cast<double>(found.columns.size()), deadline);
    return found;
}

// Output d of the chosen terms: the fewest of those that lie in d covering
// its ON cells, by the same rounds; proven false when the deadline stopped
// them first.
CoverSolution connections(const SharedProblem& shared, const std::vector<int>& terms, int d,
                          Clock::time_point deadline) {
    const int n = shared.variableCount;
    const int words = tableWordCount(n);
    std::vector<int> candidates;
    CoverProblem problem;
    std::array<int, TRUTH_TABLE_SIZE> rowOf{};
    for (int w = 0; w < words; ++w) {
        for (std::uint64_t bits = shared.on[d][w]; bits != 0; bits &= bits - 1)
            rowOf[w * WORD_CELLS + std::countr_zero(bits)] = problem.rowCount++;
    }
    if (problem.rowCount == 0) return {{}, true};
    for (const int t : terms) {
        const MultiOutputPrime& prime = shared.columns[t];
        if (!std::binary_search(prime.outputs.begin(), prime.outputs.end(), d)) continue;
        const TableWords cells = cubeWords(prime.cube, n);
        std::vector<int> rows;
        for (int w = 0; w < words; ++w) {
            for (std::uint64_t bits = cells[w] & shared.on[d][w]; bits != 0; bits &= bits - 1)
                rows.push_back(rowOf[w * WORD_CELLS + std::countr_zero(bits)]);
        }
        if (rows.empty()) continue;
        candidates.push_back(t);
        problem.columnRows.push_back(std::move(rows));
    }
    problem.columnCosts.assign(candidates.size(), 1);
    CoverSolution chosen = coverInRounds(std::move(problem), deadline).solution;
    for (int& c : chosen.columns) c = candidates[c];
    return chosen;
}

}  // namespace

// Each distinct output minimised on its own, in turn, each up to its share
// of the time; a cube that several choose is one term.
SharedCover separateCover(const std::vector<BooleanFunction>& outputs, const std::vector<int>& distinctOf,
                          int distinct, Clock::time_point deadline) {
    const Clock::time_point start = Clock::now();
    SharedCover cover{{}, false, 0};
    std::map<std::pair<int, int>, std::size_t> termOf;
    std::vector<std::vector<Cube>> cubesOf(static_cast<std::size_t>(distinct));
    for (int d = 0; d < distinct; ++d) {
        const auto k =
            static_cast<std::size_t>(std::find(distinctOf.begin(), distinctOf.end(), d) - distinctOf.begin());
        const Clock::time_point end =
            deadline <= start ? deadline : start + (deadline - start) * (d + 1) / distinct;
        cubesOf[static_cast<std::size_t>(d)] = minimizeSum(outputs[k], end).cubes;
    }
    for (std::size_t k = 0; k < outputs.size(); ++k) {
        for (const Cube& cube : cubesOf[static_cast<std::size_t>(distinctOf[k])]) {
            const auto [at, added] =
                termOf.emplace(std::pair{int{cube.mask}, int{cube.value}}, cover.terms.size());
            if (added) cover.terms.push_back({cube, {}});
            cover.terms[at->second].outputs.push_back(static_cast<int>(k));
        }
    }
    return cover;
}

SharedCover minimizeShared(const std::vector<BooleanFunction>& outputs, Clock::time_point deadline) {
    if (outputs.empty()) return {};
    const int n = std::clamp(outputs[0].variableCount, 0, MAX_INPUTS);
    // Identical outputs are one distinct output.
    std::vector<int> distinctOf;
    std::vector<TableWords> on;
    std::vector<TableWords> allowed;
    std::map<std::pair<TableWords, TableWords>, int> seen;
    for (const BooleanFunction& f : outputs) {
        TableWords cellsOn = tableWords(f.on & ~f.dontCare, n);
        TableWords cellsAllowed = tableWords(f.on | f.dontCare, n);
        const auto [at, added] = seen.emplace(std::pair{cellsOn, cellsAllowed}, static_cast<int>(on.size()));
        if (added) {
            on.push_back(cellsOn);
            allowed.push_back(cellsAllowed);
        }
        distinctOf.push_back(at->second);
    }
    const int distinct = static_cast<int>(on.size());
    const std::optional<SharedProblem> built = buildProblem(n, std::move(on), allowed);
    if (!built) return separateCover(outputs, distinctOf, distinct, deadline);
    const SharedProblem& shared = *built;
    ReducedProblem reduced = reduce(shared);
    std::vector<int> terms = reduced.taken;
    SharedCover cover;
    const int takenCount = static_cast<int>(terms.size());
    if (reduced.problem.rowCount > 0) {
        const Search search = solve(reduced.problem, deadline);
        for (const int c : search.columns) terms.push_back(reduced.columnOf[c]);
        cover.proven = search.proven;
        if (!search.proven && search.termBound > 0) cover.termBound = takenCount + search.termBound;
    }
    std::sort(terms.begin(), terms.end());
    // The outputs each term feeds, and each distinct output's copies.
    std::vector<std::vector<int>> feeds(shared.columns.size());
    for (int d = 0; d < static_cast<int>(shared.on.size()); ++d) {
        const CoverSolution chosen = connections(shared, terms, d, deadline);
        // Fewest connections cut short could differ from run to run.
        cover.proven = cover.proven && chosen.proven;
        for (const int t : chosen.columns) {
            for (std::size_t k = 0; k < outputs.size(); ++k) {
                if (distinctOf[k] == d) feeds[t].push_back(static_cast<int>(k));
            }
        }
    }
    for (const int t : terms) {
        if (feeds[t].empty()) continue;  // a term the others made redundant
        std::sort(feeds[t].begin(), feeds[t].end());
        cover.terms.push_back({shared.columns[t].cube, std::move(feeds[t])});
    }
    return cover;
}

SharedCover minimizeSharedProduct(const std::vector<BooleanFunction>& outputs, Clock::time_point deadline) {
    std::vector<BooleanFunction> complements;
    for (const BooleanFunction& f : outputs) {
        const int n = std::clamp(f.variableCount, 0, MAX_INPUTS);
        const TruthTable cells = ~TruthTable() >> (TRUTH_TABLE_SIZE - (1 << n));
        complements.push_back({f.variableCount, ~(f.on | f.dontCare) & cells, f.dontCare});
    }
    return minimizeShared(complements, deadline);
}

}  // namespace kmap
