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

#include "minimize/cover_local_search.h"
#include "minimize/cover_solver.h"
#include "minimize/cover_ties.h"
#include "minimize/cube_primes.h"
#include "minimize/prime_implicants.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int PRIMES_PER_CLOCK_READ = 256;
// Consensus is tried on sums of at most this many terms and given up when it
// holds more cubes than this at once; larger sums expand the table.
constexpr std::size_t CONSENSUS_INPUT_LIMIT = 32;
constexpr std::size_t CONSENSUS_LIMIT = 128;
// A term costs more than all the literals of any cover (at most 2^11 terms
// of 11 literals), so the cheapest cover has the fewest terms, then literals.
constexpr CoverCost TERM_COST = CoverCost{1} << 15;
// Percentages of the time: a first joint search, which proves most functions
// at once; when it cannot, the local search, then the joint search again
// from its cover up to JOINT_SHARE; the rest for a second local search. A
// deadline further than an hour away is never split.
constexpr int QUICK_SHARE = 2;
constexpr int LOCAL_SHARE = 6;
constexpr int JOINT_SHARE = 72;
constexpr auto SPLIT_TIME_ABOVE = std::chrono::hours(1);
constexpr long LOCAL_SEARCH_STEPS = 1L << 40;  // the time is the limit
constexpr std::uint32_t LOCAL_SEARCH_SEED = 1;
// The choice among equally minimal covers is made for functions of at most
// this many prime implicants (each column needs a search of its own, quick
// on so few); larger ones keep the first cover the search finds.
constexpr std::size_t TIE_CHOICE_COLUMNS = 64;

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
    std::reverse(rows.begin(), rows.end());  // the minterms ran downwards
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

constexpr int WORD_CELLS = 64;

using TableWords = std::array<std::uint64_t, TRUTH_TABLE_SIZE / WORD_CELLS>;

// The first `cells` cells of `table`, 64 to a word.
TableWords wordsOf(TruthTable table, int cells) {
    const TruthTable low(~std::uint64_t{0});
    TableWords words{};
    for (int w = 0; w * WORD_CELLS < cells; ++w, table >>= WORD_CELLS) words[w] = (table & low).to_ullong();
    return words;
}

// The primes of `allowed`: by consensus from the caller's cubes when their
// union is exactly `allowed` and they are few, else by expanding the table.
std::vector<Cube> primesOf(const TruthTable& allowed, int variableCount, const std::vector<Cube>& cubes) {
    if (!cubes.empty() && cubes.size() <= CONSENSUS_INPUT_LIMIT) {
        TruthTable union_;
        for (const Cube& cube : cubes) union_ |= cubeCells(cube, variableCount);
        if (union_ == allowed) {
            if (auto primes = consensusPrimes(cubes, variableCount, CONSENSUS_LIMIT))
                return std::move(*primes);
        }
    }
    return primeImplicants(allowed, variableCount);
}

// The cover problem of at most 64 primes: ON minterms that the same primes
// cover are one row, so that the rows are few. False when there are more primes.
bool smallProblem(const std::vector<Cube>& primes, const TruthTable& on, int variableCount,
                  CoverProblem& problem, std::vector<Cube>& columns) {
    constexpr std::size_t SIGNATURE_BITS = 64;
    if (primes.size() > SIGNATURE_BITS) return false;
    const int cells = 1 << variableCount;
    thread_local std::array<std::uint64_t, TRUTH_TABLE_SIZE> signature;
    std::fill_n(signature.begin(), cells, 0);
    for (std::size_t p = 0; p < primes.size(); ++p) {
        const unsigned free = static_cast<unsigned>(cells - 1) & ~static_cast<unsigned>(primes[p].mask);
        for (unsigned part = free;; part = (part - 1) & free) {
            signature[primes[p].value | part] |= std::uint64_t{1} << p;
            if (part == 0) break;
        }
    }
    // The distinct signatures of the ON minterms in the order of the minterms,
    // found through an open-addressed table of their indices.
    thread_local std::array<int, 2 * TRUTH_TABLE_SIZE> slot;
    const std::size_t slots = std::bit_ceil(2 * on.count());  // at most half full
    std::fill_n(slot.begin(), slots, -1);
    std::vector<std::uint64_t> rows;
    const auto addRow = [&](std::uint64_t key) {
        std::size_t k = static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ULL) >> 40) & (slots - 1);
        while (slot[k] >= 0 && rows[static_cast<std::size_t>(slot[k])] != key) k = (k + 1) & (slots - 1);
        if (slot[k] < 0) {
            slot[k] = static_cast<int>(rows.size());
            rows.push_back(key);
        }
    };
    const TableWords onWords = wordsOf(on, cells);
    for (int w = 0; w * WORD_CELLS < cells; ++w) {
        for (std::uint64_t bits = onWords[w]; bits != 0; bits &= bits - 1) {
            addRow(signature[static_cast<std::size_t>(w) * WORD_CELLS +
                             static_cast<std::size_t>(std::countr_zero(bits))]);
        }
    }
    std::vector<std::vector<int>> rowsOf(primes.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::uint64_t bits = rows[r]; bits != 0; bits &= bits - 1)
            rowsOf[static_cast<std::size_t>(std::countr_zero(bits))].push_back(static_cast<int>(r));
    }
    problem.rowCount = static_cast<int>(rows.size());
    for (std::size_t p = 0; p < primes.size(); ++p) {
        if (rowsOf[p].empty()) continue;  // covers only don't-cares
        problem.columnRows.push_back(std::move(rowsOf[p]));
        columns.push_back(primes[p]);
    }
    return true;
}

// The cover problem with a row for each ON minterm. False when `stop` says
// so (it is asked now and then): the problem is then unfinished.
template <typename Stop>
bool largeProblem(const std::vector<Cube>& primes, const TruthTable& on, int variableCount,
                  CoverProblem& problem, std::vector<Cube>& columns, const Stop& stop) {
    std::vector<int> rowOf(static_cast<std::size_t>(1) << variableCount, -1);
    for (int m = 0; m < (1 << variableCount); ++m) {
        if (on[m]) rowOf[m] = problem.rowCount++;
    }
    for (std::size_t p = 0; p < primes.size(); ++p) {
        // A function of few primes is left to the search, which proves the easy ones at once.
        if (p % PRIMES_PER_CLOCK_READ == PRIMES_PER_CLOCK_READ - 1 && stop()) return false;
        std::vector<int> rows = coveredRows(primes[p], variableCount, rowOf);
        if (rows.empty()) continue;  // covers only don't-cares
        problem.columnRows.push_back(std::move(rows));
        columns.push_back(primes[p]);
    }
    return true;
}

std::vector<CoverCost> jointCosts(const std::vector<Cube>& columns) {
    std::vector<CoverCost> costs;
    costs.reserve(columns.size());
    for (const Cube& cube : columns) costs.push_back(TERM_COST + literals(cube));
    return costs;
}

// The joint search (a term costing more than all literals) first. When it
// cannot prove its answer at once, the local search finds a far better cover
// than the search's own heuristics, for the search to start from and prune
// with; when even then it cannot prove, the local search again with the rest
// of the time, from a new start. The cheapest cover of all is the answer.
CoverSolution solveSum(CoverProblem problem, const std::vector<Cube>& columns, Clock::time_point deadline) {
    problem.columnCosts = jointCosts(columns);
    const Clock::time_point start = Clock::now();
    if (deadline <= start || deadline - start > SPLIT_TIME_ABOVE) return solveCover(problem, deadline);
    const Clock::duration time = deadline - start;
    CoverSolution quick = solveCover(problem, start + time * QUICK_SHARE / 100);
    if (quick.proven || Clock::now() >= deadline) return quick;
    // A step whose share has passed already (the first search may overrun
    // its share on a large problem) is left out.
    const Clock::time_point localEnd = start + time * (QUICK_SHARE + LOCAL_SHARE) / 100;
    const Clock::time_point jointEnd = start + time * JOINT_SHARE / 100;
    problem.start = quick.columns;
    if (Clock::now() < localEnd)
        problem.start =
            localSearchCover(problem, quick.columns, localEnd, LOCAL_SEARCH_STEPS, LOCAL_SEARCH_SEED);
    CoverSolution joint{problem.start, false};
    if (Clock::now() < jointEnd) joint = solveCover(problem, jointEnd);
    if (joint.proven || Clock::now() >= deadline) return joint;
    joint.columns =
        localSearchCover(problem, joint.columns, deadline, LOCAL_SEARCH_STEPS, LOCAL_SEARCH_SEED + 1);
    return joint;
}

// Whether every column of `cover` is the only one of some row: every cover
// then holds them all, and `cover` is the only cheapest one.
bool onlyCheapest(const CoverProblem& problem, const std::vector<int>& cover) {
    std::vector<int> columnsOf(static_cast<std::size_t>(problem.rowCount), 0);
    for (const std::vector<int>& rows : problem.columnRows) {
        for (int r : rows) ++columnsOf[r];
    }
    return std::all_of(cover.begin(), cover.end(), [&](int c) {
        const std::vector<int>& rows = problem.columnRows[c];
        return std::any_of(rows.begin(), rows.end(), [&](int r) { return columnsOf[r] == 1; });
    });
}

// Of the cheapest covers, the first in `order`; `solution` unchanged when the
// order decides nothing or there is no time to choose.
void chooseFirst(CoverProblem& problem, const std::vector<Cube>& columns, const TermOrder& order,
                 Clock::time_point deadline, CoverSolution& solution) {
    if (!solution.proven || solution.columns.size() == columns.size() ||
        onlyCheapest(problem, solution.columns))
        return;
    problem.columnCosts = jointCosts(columns);
    std::vector<std::uint64_t> keys;
    std::vector<int> ranked(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        keys.push_back(order(columns[c]));
        ranked[c] = static_cast<int>(c);
    }
    std::sort(ranked.begin(), ranked.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    const CoverSolution first = firstCheapestCover(problem, solution.columns, ranked, deadline);
    if (first.proven) solution.columns = first.columns;
}

Cube spreadCube(const Cube& cube, unsigned used) {
    return {static_cast<std::uint16_t>(spread(cube.mask, used)),
            static_cast<std::uint16_t>(spread(cube.value, used))};
}

}  // namespace

Cover minimizeSum(const BooleanFunction& f, Clock::time_point deadline) {
    return minimizeSum(f, deadline, {}, nullptr);
}

Cover minimizeSum(const BooleanFunction& f, Clock::time_point deadline, const std::vector<Cube>& fallback) {
    return minimizeSum(f, deadline, fallback, nullptr);
}

Cover minimizeSum(const BooleanFunction& f, Clock::time_point deadline, const std::vector<Cube>& fallback,
                  const TermOrder& order) {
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
        const TableWords onWords = wordsOf(on, 1 << n);
        const TableWords dontCareWords = wordsOf(f.dontCare, 1 << n);
        for (unsigned compact = 0, m = 0; compact < (1U << k); ++compact, m = ((m | ~used) + 1) & used) {
            if ((onWords[m / WORD_CELLS] >> (m % WORD_CELLS)) & 1) fewer.on.set(compact);
            if ((dontCareWords[m / WORD_CELLS] >> (m % WORD_CELLS)) & 1) fewer.dontCare.set(compact);
        }
        std::vector<Cube> fewerFallback;
        fewerFallback.reserve(fallback.size());
        for (const Cube& cube : fallback)
            fewerFallback.push_back({static_cast<std::uint16_t>(gather(cube.mask, used)),
                                     static_cast<std::uint16_t>(gather(cube.value, used))});
        TermOrder fewerOrder;
        if (order) {
            fewerOrder = [&](const Cube& cube) { return order(spreadCube(cube, used)); };
        }
        Cover cover = minimizeSum(fewer, deadline, fewerFallback, fewerOrder);
        for (Cube& cube : cover.cubes) cube = spreadCube(cube, used);
        return cover;
    }
    // Checked only when needed: most answers never need it.
    const auto fallbackUsable = [&] { return !fallback.empty() && covers(fallback, on, allowed, n); };
    const auto outOfTime = [&] { return Cover{fallback, false}; };
    const std::vector<Cube> primes = primesOf(allowed, n, fallback);
    CoverProblem problem{0, {}, {}, -1, {}};
    std::vector<Cube> columns;
    const auto stop = [&] { return Clock::now() >= deadline && fallbackUsable(); };
    if (!smallProblem(primes, on, n, problem, columns) &&
        !largeProblem(primes, on, n, problem, columns, stop))
        return outOfTime();
    CoverSolution solution;
    if (order && columns.size() <= TIE_CHOICE_COLUMNS) {
        solution = solveSum(problem, columns, deadline);
        chooseFirst(problem, columns, order, deadline, solution);
    } else {
        solution = solveSum(std::move(problem), columns, deadline);
    }
    Cover cover{{}, solution.proven};
    for (int c : solution.columns) cover.cubes.push_back(columns[c]);
    if (!cover.proven && cheaper(fallback, cover.cubes) && fallbackUsable()) return outOfTime();
    return cover;
}

Cover minimizeProduct(const BooleanFunction& f, Clock::time_point deadline) {
    return minimizeProduct(f, deadline, nullptr);
}

Cover minimizeProduct(const BooleanFunction& f, Clock::time_point deadline, const TermOrder& order) {
    const TruthTable cells = usedCells(std::clamp(f.variableCount, 0, MAX_INPUTS));
    return minimizeSum({f.variableCount, ~(f.on | f.dontCare) & cells, f.dontCare}, deadline, {}, order);
}

}  // namespace kmap
