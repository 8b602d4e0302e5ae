// The covering solver, its Lagrangian bound and its heuristics, and the
// branch and cut of the solver library, on small cover matrices whose
// optima are known: written out by hand (cycles and
// other covers whose LP relaxation is fractional) or found by trying every
// set of columns.
#include "minimize/cover_solver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cctype>
#include <chrono>
#include <cmath>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "minimize/cover_heuristic.h"
#include "minimize/lagrangian_bound.h"
#include "minimize/mip_cover.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;

struct MatrixCase {
    std::string name;
    CoverProblem problem;
};

// The cost of the cheapest cover of at least `floor` columns and within the
// column limit, by trying every set of columns; only sets with column
// `require` (when not -1) and without column `exclude` (when not -1). -1
// when there is none.
CoverCost bruteForceOptimum(const CoverProblem& p, int floor = 0, int require = -1, int exclude = -1) {
    const int columns = static_cast<int>(p.columnRows.size());
    CoverCost best = -1;
    for (unsigned set = 0; set < (1U << columns); ++set) {
        if (p.columnLimit >= 0 && std::popcount(set) > p.columnLimit) continue;
        if (std::popcount(set) < floor) continue;
        if (require >= 0 && ((set >> require) & 1) == 0) continue;
        if (exclude >= 0 && ((set >> exclude) & 1) != 0) continue;
        std::vector<bool> covered(static_cast<std::size_t>(p.rowCount), false);
        CoverCost cost = 0;
        for (int c = 0; c < columns; ++c) {
            if (((set >> c) & 1) == 0) continue;
            cost += p.columnCosts[c];
            for (int r : p.columnRows[c]) covered[r] = true;
        }
        bool all = true;
        for (bool row : covered) all = all && row;
        if (all && (best < 0 || cost < best)) best = cost;
    }
    return best;
}

// The fewest columns of any cover within the limit.
int fewestColumns(const CoverProblem& p) {
    CoverProblem unit = p;
    unit.columnCosts.assign(p.columnRows.size(), 1);
    return static_cast<int>(bruteForceOptimum(unit));
}

bool coversAll(const CoverProblem& p, const std::vector<int>& columns) {
    std::vector<bool> covered(static_cast<std::size_t>(p.rowCount), false);
    for (int c : columns) {
        for (int r : p.columnRows[c]) covered[r] = true;
    }
    for (bool row : covered) {
        if (!row) return false;
    }
    return true;
}

CoverCost costOf(const CoverProblem& p, const std::vector<int>& columns) {
    CoverCost cost = 0;
    for (int c : columns) cost += p.columnCosts[c];
    return cost;
}

// Random matrices of up to 14 columns, each row in at least one column.
CoverProblem randomProblem(std::mt19937& random, int rows, int columns, int maxCost) {
    CoverProblem p{rows, std::vector<std::vector<int>>(static_cast<std::size_t>(columns)), {}, -1, {}};
    for (int r = 0; r < rows; ++r) {
        std::vector<int> in;
        for (int c = 0; c < columns; ++c) {
            if (random() % 3 == 0) in.push_back(c);
        }
        if (in.empty()) in.push_back(static_cast<int>(random() % columns));
        for (int c : in) p.columnRows[c].push_back(r);
    }
    for (int c = 0; c < columns; ++c)
        p.columnCosts.push_back(1 + static_cast<CoverCost>(random() % static_cast<unsigned>(maxCost)));
    return p;
}

std::vector<MatrixCase> matrixCases() {
    std::vector<MatrixCase> cases;
    // Odd cycles: the LP takes every column at one half, the optimum is (n + 1) / 2.
    for (int n : {3, 5, 7, 9}) {
        CoverProblem p{n, {}, std::vector<CoverCost>(static_cast<std::size_t>(n), 1), -1, {}};
        for (int c = 0; c < n; ++c) p.columnRows.push_back({c, (c + 1) % n});
        cases.push_back({"cycle of " + std::to_string(n), p});
    }
    // The three pairs of three rows and the triple: unit costs take the triple.
    cases.push_back({"triple against pairs", {3, {{0, 1}, {1, 2}, {0, 2}, {0, 1, 2}}, {1, 1, 1, 1}, -1, {}}});
    cases.push_back(
        {"triple dearer than two pairs", {3, {{0, 1}, {1, 2}, {0, 2}, {0, 1, 2}}, {2, 2, 2, 5}, -1, {}}});
    // A cheap cover of three columns against a dear one of two, with and without a limit.
    CoverProblem limited{4, {{0}, {1}, {2, 3}, {0, 1}, {2, 3}}, {1, 1, 1, 5, 5}, -1, {}};
    cases.push_back({"cheapest without a limit", limited});
    limited.columnLimit = 2;
    cases.push_back({"cheapest of two columns", limited});
    std::mt19937 random(29);
    for (int i = 0; i < 24; ++i) {
        const int rows = 4 + i % 9;
        const int columns = 5 + i % 10;
        CoverProblem p = randomProblem(random, rows, columns, i % 2 == 0 ? 1 : 6);
        if (i % 4 == 3) p.columnLimit = 1 + i % 5;
        if (bruteForceOptimum(p) < 0) p.columnLimit = -1;
        cases.push_back({"random " + std::to_string(i), p});
    }
    return cases;
}

SparseCover sparseOf(const CoverProblem& p) {
    SparseCover sparse;
    sparse.rowCount = p.rowCount;
    sparse.columnLimit = p.columnLimit;
    for (std::size_t c = 0; c < p.columnRows.size(); ++c) {
        sparse.rowIndex.insert(sparse.rowIndex.end(), p.columnRows[c].begin(), p.columnRows[c].end());
        sparse.columnStart.push_back(static_cast<int>(sparse.rowIndex.size()));
        sparse.costs.push_back(static_cast<double>(p.columnCosts[c]));
    }
    return sparse;
}

CoverMatrix matrixOf(const CoverProblem& p) {
    const int columns = static_cast<int>(p.columnRows.size());
    CoverMatrix m{BitRows(p.rowCount, columns), BitRows(columns, p.rowCount), p.columnCosts};
    for (int c = 0; c < columns; ++c) {
        for (int r : p.columnRows[c]) {
            m.rowColumns.set(r, c);
            m.columnRows.set(c, r);
        }
    }
    return m;
}

class CoverMatrices : public ::testing::TestWithParam<MatrixCase> {};

TEST_P(CoverMatrices, SolverFindsTheOptimum) {
    const CoverProblem& p = GetParam().problem;
    const CoverSolution solution = solveCover(p, Clock::now() + std::chrono::minutes(1));
    EXPECT_TRUE(solution.proven);
    EXPECT_TRUE(coversAll(p, solution.columns));
    if (p.columnLimit >= 0) {
        EXPECT_LE(static_cast<int>(solution.columns.size()), p.columnLimit);
    }
    EXPECT_EQ(costOf(p, solution.columns), bruteForceOptimum(p));
}

TEST_P(CoverMatrices, BoundNeverExceedsTheOptimum) {
    const CoverProblem& p = GetParam().problem;
    const double optimum = static_cast<double>(bruteForceOptimum(p));
    const SparseCover sparse = sparseOf(p);
    // From zero prices and from high ones, aiming at the optimum and far above it.
    for (const double start : {0.0, 3.0}) {
        for (const double upper : {optimum, 10 * optimum + 10}) {
            for (const int steps : {1, 20, 500}) {
                Prices prices{std::vector<double>(static_cast<std::size_t>(p.rowCount), start), 0};
                const LagrangianBound bound =
                    lagrangianBound(sparse, prices, upper, steps, [](double) { return false; });
                EXPECT_LE(bound.value, optimum + 1e-6) << "start " << start << " upper " << upper;
                ASSERT_EQ(bound.reducedCosts.size(), p.columnRows.size());
            }
        }
    }
}

// The fewest columns as a floor, alone or also as the limit (the search for
// the fewest literals with a proven number of terms).
std::vector<CoverProblem> counted(const CoverProblem& p) {
    CoverProblem floored = p;
    floored.columnFloor = fewestColumns(p);
    CoverProblem exact = floored;
    exact.columnLimit = floored.columnFloor;
    return {floored, exact};
}

TEST_P(CoverMatrices, SolverWithAFloorFindsTheOptimum) {
    for (const CoverProblem& p : counted(GetParam().problem)) {
        const CoverSolution solution = solveCover(p, Clock::now() + std::chrono::minutes(1));
        EXPECT_TRUE(solution.proven);
        EXPECT_TRUE(coversAll(p, solution.columns));
        EXPECT_EQ(costOf(p, solution.columns), bruteForceOptimum(p)) << "limit " << p.columnLimit;
    }
}

// The bound, and what its reduced costs say taking or leaving out a column
// adds to it, never exceed the cheapest cover that does so: the reduced-cost
// fixing rests on that. With and without a floor.
TEST_P(CoverMatrices, BoundAndReducedCostsNeverExceedTheOptimum) {
    std::vector<CoverProblem> problems = counted(GetParam().problem);
    problems.push_back(GetParam().problem);
    for (const CoverProblem& p : problems) {
        SparseCover sparse = sparseOf(p);
        sparse.columnFloor = p.columnFloor;
        const double optimum = static_cast<double>(bruteForceOptimum(p, p.columnFloor));
        for (const int steps : {1, 7, 60, 500}) {
            Prices prices{std::vector<double>(static_cast<std::size_t>(p.rowCount), 0.5), 0};
            const LagrangianBound bound =
                lagrangianBound(sparse, prices, optimum + 1, steps, [](double) { return false; });
            EXPECT_LE(bound.value, optimum + 1e-6) << "floor " << p.columnFloor << " steps " << steps;
            for (std::size_t c = 0; c < p.columnRows.size(); ++c) {
                const double rc = bound.reducedCosts[c];
                const int column = static_cast<int>(c);
                const CoverCost cheapest = rc >= 0 ? bruteForceOptimum(p, p.columnFloor, column, -1)
                                                   : bruteForceOptimum(p, p.columnFloor, -1, column);
                if (cheapest < 0) continue;  // no such cover: any bound holds
                EXPECT_LE(bound.value + std::abs(rc), static_cast<double>(cheapest) + 1e-6)
                    << "column " << c << " floor " << p.columnFloor << " steps " << steps;
            }
        }
    }
}

// Bits 0 to n - 1 set: every row or every column of a problem.
Bits everyBit(int n) {
    Bits bits(wordsFor(n));
    for (int i = 0; i < n; ++i) bits.set(i);
    return bits;
}

TEST_P(CoverMatrices, HeuristicCoversAreValidAndNoWorseAfterLocalSearch) {
    // The greedy cover keeps to no limit: it is held to the optimum without one.
    CoverProblem p = GetParam().problem;
    p.columnLimit = -1;
    const CoverMatrix m = matrixOf(p);
    const Bits rows = everyBit(p.rowCount);
    const Bits columns = everyBit(static_cast<int>(p.columnRows.size()));
    const std::vector<int> greedy = greedyCover(m, rows, columns, {}, {});
    ASSERT_TRUE(coversAll(p, greedy));
    const std::vector<int> improved = exchangeColumns(m, rows, columns, greedy, -1);
    ASSERT_TRUE(coversAll(p, improved));
    EXPECT_LE(costOf(p, improved), costOf(p, greedy));
    EXPECT_GE(costOf(p, improved), bruteForceOptimum(p));
}

// Every cover within the limit and floor, in the order of their sets of
// columns, by trying every set.
std::vector<std::vector<int>> everyCover(const CoverProblem& p) {
    std::vector<std::vector<int>> covers;
    const int columns = static_cast<int>(p.columnRows.size());
    for (unsigned set = 0; set < (1U << columns); ++set) {
        std::vector<int> cover;
        for (int c = 0; c < columns; ++c) {
            if ((set >> c) & 1) cover.push_back(c);
        }
        const int count = static_cast<int>(cover.size());
        if (count < p.columnFloor || (p.columnLimit >= 0 && count > p.columnLimit)) continue;
        if (coversAll(p, cover)) covers.push_back(std::move(cover));
    }
    return covers;
}

// Starts for the branch and cut: none, the first three covers within the
// limits and the first cheapest.
std::vector<std::vector<int>> startCovers(const CoverProblem& p) {
    std::vector<std::vector<int>> starts{{}};
    std::vector<int> cheapest;
    const CoverCost optimum = bruteForceOptimum(p, p.columnFloor);
    for (const std::vector<int>& cover : everyCover(p)) {
        if (starts.size() < 4) starts.push_back(cover);
        if (cheapest.empty() && costOf(p, cover) == optimum) cheapest = cover;
    }
    starts.push_back(cheapest);
    return starts;
}

// Branch and cut from no start and from covers dearer than the cheapest or
// as cheap: the cheapest, proven, found below a dear start, and the start
// kept when nothing is cheaper; with the limits and floors of the search
// for the fewest literals.
TEST_P(CoverMatrices, BranchAndCutFindsTheOptimum) {
    std::vector<CoverProblem> problems{GetParam().problem};
    for (const CoverProblem& p : counted(GetParam().problem)) problems.push_back(p);
    for (CoverProblem p : problems) {
        const CoverCost optimum = bruteForceOptimum(p, p.columnFloor);
        for (const std::vector<int>& start : startCovers(p)) {
            p.start = start;
            const CoverSolution solution = mipCover(p, Clock::now() + std::chrono::minutes(1), 1'000'000'000);
            const std::string what = "limit " + std::to_string(p.columnLimit) + " floor " +
                                     std::to_string(p.columnFloor) + " start of " +
                                     std::to_string(start.size());
            EXPECT_TRUE(solution.proven) << what;
            EXPECT_TRUE(coversAll(p, solution.columns)) << what;
            EXPECT_TRUE(std::is_sorted(solution.columns.begin(), solution.columns.end())) << what;
            const int count = static_cast<int>(solution.columns.size());
            EXPECT_GE(count, p.columnFloor) << what;
            if (p.columnLimit >= 0) {
                EXPECT_LE(count, p.columnLimit) << what;
            }
            EXPECT_EQ(costOf(p, solution.columns), optimum) << what;
            if (!start.empty() && costOf(p, start) == optimum) {
                EXPECT_EQ(solution.columns, start) << what;
            }
        }
    }
}

// The root of the branch and cut: the LP bound, alone and with the cuts,
// never above the optimum and no lower with the cuts than without; every
// cut holds for every cover within the limits (a cut that cuts one off
// would prove a wrong optimum).
TEST_P(CoverMatrices, RootBoundsAndCutsAreValid) {
    std::vector<CoverProblem> problems{GetParam().problem};
    for (const CoverProblem& p : counted(GetParam().problem)) problems.push_back(p);
    for (const CoverProblem& p : problems) {
        const CoverCost optimum = bruteForceOptimum(p, p.columnFloor);
        const MipRoot root = mipRoot(p, 5);
        const std::string what =
            "limit " + std::to_string(p.columnLimit) + " floor " + std::to_string(p.columnFloor);
        ASSERT_TRUE(root.solved) << what;
        EXPECT_LE(root.lpBound, static_cast<double>(optimum) + 1e-6) << what;
        EXPECT_LE(root.cutBound, static_cast<double>(optimum) + 1e-6) << what;
        EXPECT_GE(root.cutBound, root.lpBound - 1e-6) << what;
        const std::vector<std::vector<int>> covers = everyCover(p);
        for (const CoverCut& cut : root.cuts) {
            for (const std::vector<int>& cover : covers) {
                double sum = 0;
                for (const auto& [column, coefficient] : cut.terms) {
                    if (std::find(cover.begin(), cover.end(), column) != cover.end()) sum += coefficient;
                }
                EXPECT_GE(sum, cut.lower - 1e-6) << what;
                EXPECT_LE(sum, cut.upper + 1e-6) << what;
            }
        }
    }
}

// An odd cycle's LP takes every column at one half; the odd-hole cut of all
// its rows (the sum of the columns at least (n + 1) / 2) closes the gap.
TEST(BranchAndCut, RootCutsCloseTheOddCyclesGap) {
    for (int n : {5, 7, 9, 11}) {
        CoverProblem p{n, {}, std::vector<CoverCost>(static_cast<std::size_t>(n), 1), -1, {}};
        for (int c = 0; c < n; ++c) p.columnRows.push_back({c, (c + 1) % n});
        const MipRoot root = mipRoot(p, 5);
        ASSERT_TRUE(root.solved) << n;
        EXPECT_NEAR(root.lpBound, n / 2.0, 1e-6) << n;
        EXPECT_FALSE(root.cuts.empty()) << n;
        EXPECT_NEAR(root.cutBound, (n + 1) / 2, 1e-6) << n;
    }
}

INSTANTIATE_TEST_SUITE_P(KnownOptima, CoverMatrices, ::testing::ValuesIn(matrixCases()),
                         [](const ::testing::TestParamInfo<MatrixCase>& info) {
                             std::string name;
                             for (char ch : info.param.name)
                                 name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
                             return name;
                         });

TEST(CoverSolver, PassedDeadlineStillCoversEveryRow) {
    std::mt19937 random(5);
    const CoverProblem p = randomProblem(random, 40, 30, 4);
    const CoverSolution solution = solveCover(p, Clock::now() - std::chrono::seconds(1));
    EXPECT_FALSE(solution.proven);
    EXPECT_TRUE(coversAll(p, solution.columns));
}

TEST(CoverSolver, ImprovesOnAStartCover) {
    // Every column alone is a cover of the start; the solver must still find the triple.
    const CoverProblem p{3, {{0, 1}, {1, 2}, {0, 2}, {0, 1, 2}}, {1, 1, 1, 1}, -1, {0, 1}};
    const CoverSolution solution = solveCover(p, Clock::now() + std::chrono::minutes(1));
    EXPECT_EQ(solution.columns, std::vector<int>{3});
}

// A problem large enough to need more than a node or two: 70 rows, 60
// columns, its greedy cover as the start.
CoverProblem largerProblem() {
    std::mt19937 random(11);
    CoverProblem p = randomProblem(random, 70, 60, 1);
    for (std::vector<int>& rows : p.columnRows) {
        for (int r = 0; r < p.rowCount; ++r) {
            if (random() % 9 == 0 && std::find(rows.begin(), rows.end(), r) == rows.end()) rows.push_back(r);
        }
        std::sort(rows.begin(), rows.end());
    }
    p.start = greedyCover(matrixOf(p), everyBit(p.rowCount), everyBit(60), {}, {});
    return p;
}

TEST(BranchAndCut, StoppedEarlyKeepsAValidCoverUnproven) {
    const CoverProblem p = largerProblem();
    const CoverSolution late = mipCover(p, Clock::now() - std::chrono::seconds(1), 1'000'000'000);
    EXPECT_FALSE(late.proven);
    EXPECT_EQ(late.columns, p.start);
    const CoverSolution full = mipCover(p, Clock::now() + std::chrono::minutes(5), 1'000'000'000);
    ASSERT_TRUE(full.proven);
    ASSERT_LT(costOf(p, full.columns), costOf(p, p.start));
    // One iteration: it stops at its first node; whatever it found covers
    // every row and is no dearer than the start.
    const CoverSolution one = mipCover(p, Clock::now() + std::chrono::minutes(5), 1);
    EXPECT_TRUE(coversAll(p, one.columns));
    EXPECT_LE(costOf(p, one.columns), costOf(p, p.start));
    if (one.proven) {
        EXPECT_EQ(costOf(p, one.columns), costOf(p, full.columns));
    }
}

// Counted iterations, not time: the same answer on every run, and on threads
// that solve at once (the stream answers lines on several).
TEST(BranchAndCut, SameAnswerOnEveryRunAndThread) {
    const CoverProblem p = largerProblem();
    const auto deadline = Clock::now() + std::chrono::minutes(5);
    const CoverSolution first = mipCover(p, deadline, 1'000'000'000);
    ASSERT_TRUE(first.proven);
    std::vector<CoverSolution> answers(4);
    std::vector<std::thread> threads;
    for (CoverSolution& answer : answers) {
        threads.emplace_back([&] { answer = mipCover(p, deadline, 1'000'000'000); });
    }
    for (std::thread& thread : threads) thread.join();
    for (const CoverSolution& answer : answers) {
        EXPECT_TRUE(answer.proven);
        EXPECT_EQ(answer.columns, first.columns);
    }
}

}  // namespace
}  // namespace kmap
