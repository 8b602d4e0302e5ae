// Exact minimisation: the prime implicants of ON and don't-care are the
// columns of a covering problem whose rows are the ON minterms, each column
// costing one term and its literals. The deadline is
// watched from the start; when it passes before the search has a cover, the
// caller's fallback cover is the answer.
#include "minimize/minimizer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <optional>
#include <vector>

#include "minimize/bit_rows.h"
#include "minimize/cover_schedule.h"
#include "minimize/cover_solver.h"
#include "minimize/cover_ties.h"
#include "minimize/cube_primes.h"
#include "minimize/prime_cover.h"
#include "minimize/prime_implicants.h"
#include "minimize/small_cover.h"
#include "minimize/table_words.h"

namespace kmap {

namespace {

using Clock = std::chrono::steady_clock;

// Consensus is tried on sums of at most this many terms and given up when it
// holds more cubes than this at once; larger sums expand the table.
constexpr std::size_t CONSENSUS_INPUT_LIMIT = 32;
constexpr std::size_t CONSENSUS_LIMIT = 128;
// The choice among equally minimal covers is made for functions of at most
// this many prime implicants (each column needs a search of its own, quick
// on so few); larger ones keep the first cover the search finds.
constexpr std::size_t TIE_CHOICE_COLUMNS = 64;

// Whether `cubes` cover every minterm of `on` and none outside `allowed`.
bool covers(const std::vector<Cube>& cubes, const TableWords& on, const TableWords& allowed,
            int variableCount) {
    TableWords covered{};
    for (const Cube& cube : cubes) {
        const TableWords cells = cubeWords(cube, variableCount);
        for (int w = 0; w < tableWordCount(variableCount); ++w) {
            if ((cells[w] & ~allowed[w]) != 0) return false;
            covered[w] |= cells[w];
        }
    }
    for (int w = 0; w < tableWordCount(variableCount); ++w) {
        if ((on[w] & ~covered[w]) != 0) return false;
    }
    return true;
}

// Fewer terms, or as many and fewer literals.
bool cheaper(const std::vector<Cube>& a, const std::vector<Cube>& b) {
    if (a.size() != b.size()) return a.size() < b.size();
    int difference = 0;
    for (const Cube& cube : a) difference += literalCount(cube);
    for (const Cube& cube : b) difference -= literalCount(cube);
    return difference < 0;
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

// The primes of `allowed`: by consensus from the caller's cubes when their
// union is exactly `allowed` and they are few, else by expanding the table.
std::vector<Cube> primesOf(const TableWords& allowed, int variableCount, const std::vector<Cube>& cubes) {
    if (!cubes.empty() && cubes.size() <= CONSENSUS_INPUT_LIMIT) {
        TableWords union_{};
        for (const Cube& cube : cubes) addCubeWords(cube, variableCount, union_);
        if (union_ == allowed) {
            if (auto primes = consensusPrimes(cubes, variableCount, CONSENSUS_LIMIT))
                return std::move(*primes);
        }
    }
    return primeImplicants(tableOf(allowed, variableCount), variableCount);
}

// The cheapest cover by the rounds of the cover search, the columns
// costing a term and their literals.
CoverSolution solveSum(CoverProblem problem, const std::vector<Cube>& columns, Clock::time_point deadline) {
    problem.columnCosts = jointCosts(columns);
    return coverInRounds(std::move(problem), deadline).solution;
}

// The columns' indices in `order`.
std::vector<int> rankedBy(const TermOrder& order, const std::vector<Cube>& columns) {
    std::vector<std::uint64_t> keys;
    std::vector<int> ranked(columns.size());
    for (std::size_t c = 0; c < columns.size(); ++c) {
        keys.push_back(order(columns[c]));
        ranked[c] = static_cast<int>(c);
    }
    std::sort(ranked.begin(), ranked.end(), [&](int a, int b) { return keys[a] < keys[b]; });
    return ranked;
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
    const CoverSolution first =
        firstCheapestCover(problem, solution.columns, rankedBy(order, columns), deadline);
    // Without the choice the cover is minimal but not the one the order
    // gives: proven answers are the same on every run, so it is not proven.
    solution.columns = first.columns;
    solution.proven = first.proven;
}

// The cheapest cover of a small problem and, with an order, the first of
// the cheapest in it; nothing when a search gave up, for the general search.
std::optional<std::uint64_t> solveSmall(const SmallCover& cover, const std::vector<Cube>& columns,
                                        const TermOrder& order) {
    const SmallSolution cheapest = cheapestSmallCover(cover);
    if (cheapest.outcome != SmallOutcome::Found) return std::nullopt;
    if (!order) return cheapest.columns;
    // Columns that are a row's only one are in every cover: when the
    // cheapest cover has no other, it is the only cheapest one.
    std::uint64_t essential = 0;
    for (std::uint64_t row : cover.rowColumns) {
        if ((row & (row - 1)) == 0) essential |= row;
    }
    if ((cheapest.columns & ~essential) == 0) return cheapest.columns;
    const SmallChoice first = firstCheapestSmallCover(cover, cheapest.columns, rankedBy(order, columns));
    if (!first.found) return std::nullopt;
    return first.columns;
}

Cube gatherCube(const Cube& cube, unsigned used) {
    return {static_cast<std::uint16_t>(gather(cube.mask, used)),
            static_cast<std::uint16_t>(gather(cube.value, used))};
}

Cube spreadCube(const Cube& cube, unsigned used) {
    return {static_cast<std::uint16_t>(spread(cube.mask, used)),
            static_cast<std::uint16_t>(spread(cube.value, used))};
}

// What one minimisation is asked: its deadline, the caller's fallback
// cover and the order that chooses among equally minimal covers.
struct Request {
    Clock::time_point deadline;
    const std::vector<Cube>& fallback;
    const TermOrder& order;
};

Cover minimizeWith(const BooleanFunction& f, const Request& request);

// The same function over only the variables in `used` (far fewer subsets to
// expand), its answer spread back over all.
Cover overUsedVariables(const TableWords& on, const TableWords& dontCare, unsigned used,
                        const Request& request) {
    const int k = std::popcount(used);
    BooleanFunction fewer{k, {}, {}};
    // m runs through the minterms over `used` in increasing order.
    for (unsigned compact = 0, m = 0; compact < (1U << k); ++compact, m = ((m | ~used) + 1) & used) {
        if (cellOf(on, m)) fewer.on.set(compact);
        if (cellOf(dontCare, m)) fewer.dontCare.set(compact);
    }
    std::vector<Cube> fewerFallback;
    fewerFallback.reserve(request.fallback.size());
    for (const Cube& cube : request.fallback) fewerFallback.push_back(gatherCube(cube, used));
    TermOrder fewerOrder;
    if (request.order) {
        fewerOrder = [&](const Cube& cube) { return request.order(spreadCube(cube, used)); };
    }
    Cover cover = minimizeWith(fewer, {request.deadline, fewerFallback, fewerOrder});
    for (Cube& cube : cover.cubes) cube = spreadCube(cube, used);
    return cover;
}

// The cheapest cover of the ON cells by primes of ON and don't-care, over
// all n variables: a small covering problem on words, else the general
// search; the choice among ties; the fallback when the search has no better.
Cover exactCover(const TableWords& on, const TableWords& allowed, int n, const Request& request) {
    const std::vector<Cube>& fallback = request.fallback;
    const Clock::time_point deadline = request.deadline;
    // Checked only when needed: most answers never need it.
    const auto fallbackUsable = [&] { return !fallback.empty() && covers(fallback, on, allowed, n); };
    const auto outOfTime = [&] { return Cover{fallback, false}; };
    const std::vector<Cube> primes = primesOf(allowed, n, fallback);
    CoverProblem problem{0, {}, {}, -1, {}};
    std::vector<Cube> columns;
    const auto stop = [&] { return Clock::now() >= deadline && fallbackUsable(); };
    std::vector<std::uint64_t> rows;
    if (smallRows(primes, on, n, rows)) {
        const SmallCover small = smallCover(primes, rows, columns);
        if (small.rowColumns.size() <= SMALL_COVER_LIMIT && Clock::now() < deadline) {
            if (const auto chosen = solveSmall(small, columns, request.order)) {
                Cover cover{{}, true};
                for (std::uint64_t bits = *chosen; bits != 0; bits &= bits - 1)
                    cover.cubes.push_back(columns[std::countr_zero(bits)]);
                return cover;
            }
        }
        problem = problemOf(small);
    } else if (!largeProblem(primes, on, n, problem, columns, stop)) {
        return outOfTime();
    }
    CoverSolution solution;
    if (request.order && columns.size() <= TIE_CHOICE_COLUMNS) {
        solution = solveSum(problem, columns, deadline);
        chooseFirst(problem, columns, request.order, deadline, solution);
    } else {
        solution = solveSum(std::move(problem), columns, deadline);
    }
    Cover cover{{}, solution.proven};
    for (int c : solution.columns) cover.cubes.push_back(columns[c]);
    if (!cover.proven && cheaper(fallback, cover.cubes) && fallbackUsable()) return outOfTime();
    return cover;
}

// The tables as words, the don't-cares taken out of ON; nothing to cover,
// fewer variables than the map's, or the exact cover over all of them.
Cover minimizeWith(const BooleanFunction& f, const Request& request) {
    const int n = std::clamp(f.variableCount, 0, MAX_INPUTS);
    const TableWords dontCare = tableWords(f.dontCare, n);
    TableWords on = tableWords(f.on, n);
    TableWords allowed{};
    bool anyOn = false;
    for (int w = 0; w < tableWordCount(n); ++w) {
        allowed[w] = on[w] | dontCare[w];
        on[w] &= ~dontCare[w];
        anyOn = anyOn || on[w] != 0;
    }
    if (!anyOn) return {};
    const unsigned used = dependedVariables(on, dontCare, n);
    if (std::popcount(used) < n) return overUsedVariables(on, dontCare, used, request);
    return exactCover(on, allowed, n, request);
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
    return minimizeWith(f, {deadline, fallback, order});
}

Cover minimizeProduct(const BooleanFunction& f, Clock::time_point deadline) {
    return minimizeProduct(f, deadline, nullptr);
}

Cover minimizeProduct(const BooleanFunction& f, Clock::time_point deadline, const TermOrder& order) {
    const TruthTable cells = tableCells(std::clamp(f.variableCount, 0, MAX_INPUTS));
    return minimizeSum({f.variableCount, ~(f.on | f.dontCare) & cells, f.dontCare}, deadline, {}, order);
}

}  // namespace kmap
