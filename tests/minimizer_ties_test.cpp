// The choice among equally minimal covers: of all the cheapest covers, the
// one that comes first in the order given, against the test's own
// enumeration of every cheapest cover, for cover matrices (by the general
// search and by the search on words for small ones) and for functions.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <vector>

#include "minimize/cover_ties.h"
#include "minimize/minimizer.h"
#include "minimize/small_cover.h"
#include "tests/support/minimal_covers.h"
#include "tests/support/random_function.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;

Clock::time_point farDeadline() { return Clock::now() + std::chrono::hours(1); }

// Whether list a comes before list b, element by element under `before`.
template <typename T, typename Before>
bool listBefore(const std::vector<T>& a, const std::vector<T>& b, const Before& before) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), before);
}

// ---- cover matrices ----

struct Matrix {
    CoverProblem problem;
    std::vector<unsigned> rowsOf;  // per column, its rows as bits
};

Matrix randomMatrix(std::mt19937& random) {
    std::uniform_int_distribution<int> rowCount(1, 8);
    std::uniform_int_distribution<int> columnCount(2, 11);
    std::uniform_int_distribution<int> cost(1, 3);
    Matrix m;
    m.problem.rowCount = rowCount(random);
    const int columns = columnCount(random);
    unsigned reached = 0;
    for (int c = 0; c < columns; ++c) {
        unsigned rows = static_cast<unsigned>(random()) & ((1u << m.problem.rowCount) - 1);
        if (c == columns - 1) rows |= ((1u << m.problem.rowCount) - 1) & ~reached;  // every row has a column
        reached |= rows;
        if (rows == 0) rows = 1;
        m.rowsOf.push_back(rows);
        std::vector<int> list;
        for (int r = 0; r < m.problem.rowCount; ++r) {
            if ((rows >> r) & 1) list.push_back(r);
        }
        m.problem.columnRows.push_back(list);
        // Few distinct costs, so that ties are common.
        m.problem.columnCosts.push_back(cost(random));
    }
    return m;
}

// Every cheapest cover as its columns in increasing order, by trying every subset.
std::vector<std::vector<int>> cheapestCovers(const Matrix& m) {
    const int columns = static_cast<int>(m.rowsOf.size());
    const unsigned all = (1u << m.problem.rowCount) - 1;
    CoverCost best = std::numeric_limits<CoverCost>::max();
    std::vector<std::vector<int>> covers;
    for (unsigned subset = 1; subset < (1u << columns); ++subset) {
        unsigned rows = 0;
        CoverCost cost = 0;
        std::vector<int> chosen;
        for (int c = 0; c < columns; ++c) {
            if (((subset >> c) & 1) == 0) continue;
            rows |= m.rowsOf[c];
            cost += m.problem.columnCosts[c];
            chosen.push_back(c);
        }
        if (rows != all || cost > best) continue;
        if (cost < best) covers.clear();
        best = cost;
        covers.push_back(chosen);
    }
    return covers;
}

TEST(CoverTies, TheFirstCheapestCoverInTheOrderWhicheverCheapestCoverItStartsFrom) {
    std::mt19937 random(2026);
    int withTies = 0;
    for (int trial = 0; trial < 400; ++trial) {
        const Matrix m = randomMatrix(random);
        const std::vector<std::vector<int>> covers = cheapestCovers(m);
        withTies += covers.size() > 1 ? 1 : 0;
        std::vector<int> order(m.rowsOf.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        std::vector<int> position(order.size());
        for (std::size_t i = 0; i < order.size(); ++i) position[order[i]] = static_cast<int>(i);
        const auto before = [&](int a, int b) { return position[a] < position[b]; };
        // Each cover listed in the order; the first list wins.
        std::vector<int> want;
        for (std::vector<int> cover : covers) {
            std::sort(cover.begin(), cover.end(), before);
            if (want.empty() || listBefore(cover, want, before)) want = cover;
        }
        std::sort(want.begin(), want.end());
        for (const std::vector<int>& start : {covers.front(), covers.back()}) {
            const CoverSolution got = firstCheapestCover(m.problem, start, order, farDeadline());
            EXPECT_TRUE(got.proven);
            ASSERT_EQ(got.columns, want) << "trial " << trial;
        }
    }
    EXPECT_GT(withTies, 100);  // the matrices do exercise the choice
}

TEST(CoverTies, OutOfTimeKeepsACheapestCoverUnproven) {
    std::mt19937 random(7);
    for (int trial = 0; trial < 100; ++trial) {
        const Matrix m = randomMatrix(random);
        const std::vector<std::vector<int>> covers = cheapestCovers(m);
        if (covers.size() < 2) continue;
        std::vector<int> order(m.rowsOf.size());
        std::iota(order.begin(), order.end(), 0);
        std::reverse(order.begin(), order.end());
        const CoverSolution got =
            firstCheapestCover(m.problem, covers.front(), order, Clock::now() - std::chrono::seconds(1));
        EXPECT_NE(std::find(covers.begin(), covers.end(), got.columns), covers.end()) << "trial " << trial;
    }
}

SmallCover smallOf(const Matrix& m) {
    SmallCover small{std::vector<std::uint64_t>(static_cast<std::size_t>(m.problem.rowCount), 0),
                     m.problem.columnCosts};
    for (std::size_t c = 0; c < m.rowsOf.size(); ++c) {
        for (int r = 0; r < m.problem.rowCount; ++r) {
            if ((m.rowsOf[c] >> r) & 1) small.rowColumns[r] |= std::uint64_t{1} << c;
        }
    }
    return small;
}

CoverCost costOf(const Matrix& m, const std::vector<int>& columns) {
    CoverCost cost = 0;
    for (int c : columns) cost += m.problem.columnCosts[c];
    return cost;
}

std::uint64_t maskOf(const std::vector<int>& columns) {
    std::uint64_t mask = 0;
    for (int c : columns) mask |= std::uint64_t{1} << c;
    return mask;
}

TEST(SmallCover, CheapestCoverBelowABudgetOrNone) {
    std::mt19937 random(31);
    for (int trial = 0; trial < 400; ++trial) {
        const Matrix m = randomMatrix(random);
        const std::vector<std::vector<int>> covers = cheapestCovers(m);
        const CoverCost cheapest = costOf(m, covers.front());
        const SmallCover small = smallOf(m);
        const std::uint64_t rows = (std::uint64_t{1} << m.problem.rowCount) - 1;
        const std::uint64_t all = (std::uint64_t{1} << m.rowsOf.size()) - 1;
        for (const CoverCost below : {std::numeric_limits<CoverCost>::max(), cheapest + 1, cheapest}) {
            const SmallSolution got = cheapestSmallCover(small, rows, all, below);
            if (below > cheapest) {
                ASSERT_EQ(got.outcome, SmallOutcome::Found) << "trial " << trial;
                EXPECT_EQ(got.cost, cheapest);
                bool isCheapest = false;
                for (const auto& cover : covers) isCheapest = isCheapest || maskOf(cover) == got.columns;
                EXPECT_TRUE(isCheapest) << "trial " << trial;
            } else {
                EXPECT_EQ(got.outcome, SmallOutcome::NoneCheaper) << "trial " << trial;
            }
        }
        // Without the first column of a cheapest cover: never cheaper than the cheapest.
        const int gone = covers.front().front();
        const SmallSolution without = cheapestSmallCover(small, rows, all & ~(std::uint64_t{1} << gone),
                                                         std::numeric_limits<CoverCost>::max());
        if (without.outcome == SmallOutcome::Found) {
            EXPECT_GE(without.cost, cheapest);
            EXPECT_EQ(without.columns & (std::uint64_t{1} << gone), 0u);
        }
    }
}

TEST(SmallCover, TheFirstCheapestCoverInTheOrderAsTheGeneralChoiceMakesIt) {
    std::mt19937 random(2026);  // the matrices of the general test above
    for (int trial = 0; trial < 400; ++trial) {
        const Matrix m = randomMatrix(random);
        const std::vector<std::vector<int>> covers = cheapestCovers(m);
        std::vector<int> order(m.rowsOf.size());
        std::iota(order.begin(), order.end(), 0);
        std::shuffle(order.begin(), order.end(), random);
        const CoverSolution general = firstCheapestCover(m.problem, covers.back(), order, farDeadline());
        const SmallChoice small = firstCheapestSmallCover(smallOf(m), maskOf(covers.back()), order);
        ASSERT_TRUE(small.found);
        EXPECT_EQ(small.columns, maskOf(general.columns)) << "trial " << trial;
    }
}

// ---- functions ----

using test::literalsOf;
using test::MinimalCovers;

bool sameCube(const Cube& a, const Cube& b) { return a.mask == b.mask && a.value == b.value; }

// Two orders of terms: the printed one (fewer literals first, then literal
// by literal, variable 0 true before false before variable 1), and an
// arbitrary one that disagrees with it often.
std::uint64_t printedOrder(const Cube& c) {
    std::uint64_t key = static_cast<std::uint64_t>(literalsOf(c)) << 55;
    int digit = 0;
    for (int i = 0; i < MAX_INPUTS; ++i) {
        if (((c.mask >> i) & 1) == 0) continue;
        const std::uint64_t rank = 2 * static_cast<std::uint64_t>(i) + (((c.value >> i) & 1) != 0 ? 0 : 1);
        key |= rank << (50 - 5 * digit++);
    }
    return key;
}

std::uint64_t scrambledOrder(const Cube& c) {
    const std::uint64_t hash = ((c.mask * 2654435761u) ^ (c.value * 40503u)) % 1000003u;
    return hash << 32 | std::uint64_t{c.mask} << 16 | c.value;
}

std::vector<Cube> inOrder(std::vector<Cube> cubes, const TermOrder& order) {
    std::sort(cubes.begin(), cubes.end(), [&](const Cube& a, const Cube& b) { return order(a) < order(b); });
    return cubes;
}

std::vector<Cube> firstMinimalCover(const MinimalCovers& minimal, const TermOrder& order) {
    const auto before = [&](const Cube& a, const Cube& b) { return order(a) < order(b); };
    std::vector<Cube> want;
    for (const std::vector<int>& cover : minimal.covers()) {
        std::vector<Cube> cubes;
        for (int i : cover) cubes.push_back(minimal.cube(i));
        cubes = inOrder(cubes, order);
        if (want.empty() || listBefore(cubes, want, before)) want = cubes;
    }
    return want;
}

void expectFirst(const Cover& got, const std::vector<Cube>& want, const TermOrder& order, const char* what) {
    const std::vector<Cube> cubes = inOrder(got.cubes, order);
    ASSERT_TRUE(got.proven) << what;
    ASSERT_TRUE(std::equal(cubes.begin(), cubes.end(), want.begin(), want.end(), sameCube)) << what;
}

TEST(MinimizerTies, TheAnswerIsTheFirstMinimalCoverInTheOrder) {
    // Four variables, and five where variable 2 does not matter (the search
    // then runs over four and the order must still see all five).
    std::mt19937 random(11);
    int withTies = 0;
    for (int trial = 0; trial < 600; ++trial) {
        const bool padded = trial % 3 == 2;
        BooleanFunction f = test::randomFunction(random, 4, 45, trial % 2 == 0 ? 0 : 15);
        if (padded) {
            BooleanFunction wide{5, {}, {}};
            for (int m = 0; m < 32; ++m) {
                const int narrow = (m & 3) | ((m >> 3) << 2);  // drops bit 2
                wide.on[m] = f.on[narrow];
                wide.dontCare[m] = f.dontCare[narrow];
            }
            f = wide;
        }
        const int n = f.variableCount;
        std::uint32_t on = 0;
        std::uint32_t allowed = 0;
        for (int m = 0; m < (1 << n); ++m) {
            if (f.on[m] && !f.dontCare[m]) on |= std::uint32_t{1} << m;
            if (f.on[m] || f.dontCare[m]) allowed |= std::uint32_t{1} << m;
        }
        if (on == 0) continue;
        const MinimalCovers minimal(on, allowed, n);
        withTies += minimal.covers().size() > 1 ? 1 : 0;
        for (const TermOrder& order : {TermOrder(printedOrder), TermOrder(scrambledOrder)}) {
            expectFirst(minimizeSum(f, farDeadline(), {}, order), firstMinimalCover(minimal, order), order,
                        "sum");
        }
        // The product's choice is among the covers of the complement.
        const auto off = static_cast<std::uint32_t>(allowed ^ ((std::uint64_t{1} << (1 << n)) - 1));
        const std::uint32_t notOn = off | (allowed & ~on);
        const MinimalCovers factors(off, notOn, n);
        expectFirst(minimizeProduct(f, farDeadline(), TermOrder(printedOrder)),
                    firstMinimalCover(factors, TermOrder(printedOrder)), TermOrder(printedOrder), "product");
    }
    EXPECT_GT(withTies, 100);
}

}  // namespace
}  // namespace kmap
