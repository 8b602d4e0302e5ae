// The local search and the reductions it runs on, against cover matrices
// whose optima are known: written out by hand or found by trying every set
// of columns, and larger ones the exact solver proves.
#include "minimize/cover_local_search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "minimize/cover_reduction.h"
#include "minimize/cover_solver.h"
#include "minimize/cover_swaps.h"

namespace kmap {
namespace {

using Clock = std::chrono::steady_clock;

constexpr long STEPS = 20000;  // enough for every matrix here to reach its optimum
const Clock::time_point NO_DEADLINE = Clock::time_point::max();

bool coversAll(const CoverProblem& p, const std::vector<int>& columns) {
    std::vector<bool> covered(static_cast<std::size_t>(p.rowCount), false);
    for (int c : columns) {
        for (int r : p.columnRows[c]) covered[r] = true;
    }
    return std::find(covered.begin(), covered.end(), false) == covered.end();
}

// Whether every column of the cover covers a row no other one does.
bool irredundant(const CoverProblem& p, const std::vector<int>& columns) {
    std::vector<int> hits(static_cast<std::size_t>(p.rowCount), 0);
    for (int c : columns) {
        for (int r : p.columnRows[c]) ++hits[r];
    }
    return std::all_of(columns.begin(), columns.end(), [&](int c) {
        return std::any_of(p.columnRows[c].begin(), p.columnRows[c].end(),
                           [&](int r) { return hits[r] == 1; });
    });
}

CoverCost costOf(const CoverProblem& p, const std::vector<int>& columns) {
    CoverCost cost = 0;
    for (int c : columns) cost += p.columnCosts[c];
    return cost;
}

CoverCost bruteForceOptimum(const CoverProblem& p) {
    const int columns = static_cast<int>(p.columnRows.size());
    CoverCost best = -1;
    for (unsigned set = 0; set < (1U << columns); ++set) {
        std::vector<int> chosen;
        for (int c = 0; c < columns; ++c) {
            if (((set >> c) & 1) != 0) chosen.push_back(c);
        }
        if (!coversAll(p, chosen)) continue;
        if (const CoverCost cost = costOf(p, chosen); best < 0 || cost < best) best = cost;
    }
    return best;
}

// Each row in at least one column; costs 1 to maxCost.
CoverProblem randomProblem(std::mt19937& random, int rows, int columns, int perMille, int maxCost) {
    CoverProblem p{rows, std::vector<std::vector<int>>(static_cast<std::size_t>(columns)), {}, -1, {}};
    for (int r = 0; r < rows; ++r) {
        bool any = false;
        for (int c = 0; c < columns; ++c) {
            if (static_cast<int>(random() % 1000) >= perMille) continue;
            p.columnRows[c].push_back(r);
            any = true;
        }
        if (!any) p.columnRows[random() % static_cast<unsigned>(columns)].push_back(r);
    }
    for (int c = 0; c < columns; ++c)
        p.columnCosts.push_back(1 + static_cast<CoverCost>(random() % static_cast<unsigned>(maxCost)));
    return p;
}

struct SmallCase {
    std::string name;
    CoverProblem problem;
};

// Named, not dumped byte by byte, in the test log.
void PrintTo(const SmallCase& c, std::ostream* out) { *out << c.name; }

std::vector<SmallCase> smallCases() {
    std::vector<SmallCase> cases;
    for (int n : {3, 5, 7, 9}) {  // odd cycles: (n + 1) / 2 columns
        CoverProblem p{n, {}, std::vector<CoverCost>(static_cast<std::size_t>(n), 1), -1, {}};
        for (int c = 0; c < n; ++c) p.columnRows.push_back({c, (c + 1) % n});
        cases.push_back({"cycle" + std::to_string(n), p});
    }
    cases.push_back({"triple", {3, {{0, 1}, {1, 2}, {0, 2}, {0, 1, 2}}, {1, 1, 1, 1}, -1, {}}});
    cases.push_back({"dearTriple", {3, {{0, 1}, {1, 2}, {0, 2}, {0, 1, 2}}, {2, 2, 2, 5}, -1, {}}});
    // Two equal-sized covers, one with the cheaper columns (terms then literals).
    cases.push_back({"cheaperOfTwo", {4, {{0, 1}, {2, 3}, {0, 2}, {1, 3}}, {12, 12, 11, 11}, -1, {}}});
    std::mt19937 random(41);
    for (int i = 0; i < 30; ++i) {
        CoverProblem p = randomProblem(random, 5 + i % 11, 6 + i % 9, 250 + 20 * (i % 5), i % 3 == 0 ? 1 : 9);
        cases.push_back({"random" + std::to_string(i), p});
    }
    return cases;
}

class SmallMatrices : public ::testing::TestWithParam<SmallCase> {};

TEST_P(SmallMatrices, FindsTheOptimumFromAnyStart) {
    const CoverProblem& p = GetParam().problem;
    const CoverCost optimum = bruteForceOptimum(p);
    std::vector<int> every(p.columnRows.size());
    for (std::size_t c = 0; c < every.size(); ++c) every[c] = static_cast<int>(c);
    for (const std::vector<int>& start : {std::vector<int>{}, every}) {
        for (const std::uint32_t seed : {1U, 7U}) {
            const std::vector<int> cover = localSearchCover(p, start, NO_DEADLINE, STEPS, seed);
            ASSERT_TRUE(coversAll(p, cover)) << "seed " << seed;
            EXPECT_TRUE(irredundant(p, cover)) << "seed " << seed;
            EXPECT_EQ(costOf(p, cover), optimum) << "seed " << seed << ", start of " << start.size();
        }
    }
}

TEST_P(SmallMatrices, ReductionsKeepTheOptimum) {
    const CoverProblem& p = GetParam().problem;
    const ReducedCover reduced = reduceCover(p, NO_DEADLINE);
    CoverCost taken = costOf(p, reduced.taken);
    CoverCost rest = 0;
    if (reduced.problem.rowCount > 0) {
        rest = bruteForceOptimum(reduced.problem);
        ASSERT_GE(rest, 0) << "a row left without a column";
    }
    EXPECT_EQ(taken + rest, bruteForceOptimum(p));
    // Every column of the reduced problem mapped back, with the taken ones, covers all.
    std::vector<int> all = reduced.taken;
    all.insert(all.end(), reduced.columns.begin(), reduced.columns.end());
    EXPECT_TRUE(coversAll(p, all));
    for (std::size_t c = 0; c < reduced.columns.size(); ++c)
        EXPECT_EQ(reduced.problem.columnCosts[c], p.columnCosts[reduced.columns[c]]);
}

INSTANTIATE_TEST_SUITE_P(KnownOptima, SmallMatrices, ::testing::ValuesIn(smallCases()),
                         [](const ::testing::TestParamInfo<SmallCase>& info) { return info.param.name; });

TEST(CoverLocalSearch, NeverDearerThanItsStart) {
    // A start the search cannot beat (the optimum) comes back no dearer,
    // whatever few steps it takes, and a deadline already passed still
    // answers with a cover.
    std::mt19937 random(3);
    for (int i = 0; i < 8; ++i) {
        const CoverProblem p = randomProblem(random, 60, 40, 80, i % 2 == 0 ? 1 : 12);
        const CoverSolution exact = solveCover(p, Clock::now() + std::chrono::minutes(1));
        ASSERT_TRUE(exact.proven);
        for (const long steps : {0L, 1L, 50L}) {
            const std::vector<int> cover = localSearchCover(p, exact.columns, NO_DEADLINE, steps, 1);
            ASSERT_TRUE(coversAll(p, cover));
            EXPECT_EQ(costOf(p, cover), costOf(p, exact.columns)) << "steps " << steps;
        }
        const std::vector<int> late =
            localSearchCover(p, {}, Clock::now() - std::chrono::seconds(1), STEPS, 1);
        EXPECT_TRUE(coversAll(p, late));
    }
}

TEST(CoverLocalSearch, ReachesTheProvenOptimumOfLargerMatrices) {
    // Unit costs (terms alone) and costs of one term plus its literals.
    std::mt19937 random(17);
    for (int i = 0; i < 6; ++i) {
        CoverProblem p = randomProblem(random, 80, 50, 60, 1);
        if (i % 2 == 1) {
            for (CoverCost& cost : p.columnCosts) cost = 1000 + static_cast<CoverCost>(random() % 11);
        }
        const CoverSolution exact = solveCover(p, Clock::now() + std::chrono::minutes(1));
        ASSERT_TRUE(exact.proven);
        const std::vector<int> cover = localSearchCover(p, {}, NO_DEADLINE, STEPS, 1);
        ASSERT_TRUE(coversAll(p, cover));
        EXPECT_TRUE(irredundant(p, cover));
        EXPECT_EQ(costOf(p, cover), costOf(p, exact.columns)) << "matrix " << i;
    }
}

struct SwapCase {
    const char* name;
    CoverProblem problem;
    std::vector<int> start;
    CoverCost cost;  // after the swaps
};

TEST(CoverSwaps, SwapsOneOrTwoColumnsForCheaperOnes) {
    // Rows 0-3; columns {0,1}, {2,3} cost 10 each, {0,2}, {1,3} 9 each,
    // {0,1,2,3}, {1} and another {0,1} at the costs of each case.
    const std::vector<std::vector<int>> columns = {{0, 1}, {2, 3}, {0, 2}, {1, 3}, {0, 1, 2, 3}, {1}, {0, 1}};
    const auto problem = [&](CoverCost whole, CoverCost one, CoverCost again) {
        return CoverProblem{4, columns, {10, 10, 9, 9, whole, one, again}, -1, {}};
    };
    const std::vector<SwapCase> cases = {
        // No one column covers {0,1} for less: only the pair swap finds {0,2}, {1,3}.
        {"two for two", problem(25, 40, 40), {0, 1}, 18},
        {"two for one", problem(15, 40, 40), {0, 1}, 15},
        {"one for one", problem(25, 40, 7), {0, 1}, 17},
        // {1,3} is redundant beside the whole.
        {"redundant dropped", problem(15, 40, 40), {3, 4}, 15},
        // {1} for {1,3} would leave row 3 uncovered.
        {"already cheapest", problem(25, 4, 40), {2, 3}, 18},
    };
    for (const SwapCase& c : cases) {
        const std::vector<int> cover = swapCheaper(CoverLists(c.problem), c.problem.columnCosts, c.start);
        ASSERT_TRUE(coversAll(c.problem, cover)) << c.name;
        EXPECT_TRUE(irredundant(c.problem, cover)) << c.name;
        EXPECT_EQ(costOf(c.problem, cover), c.cost) << c.name;
    }
}

TEST(CoverSwaps, NeverDearerAndStillACover) {
    // From every column, and from covers the local search found in a few steps.
    std::mt19937 random(11);
    for (int i = 0; i < 40; ++i) {
        const CoverProblem p = randomProblem(random, 30 + i, 20 + i / 2, 100, 1 + i % 7);
        const CoverLists lists(p);
        std::vector<int> every(p.columnRows.size());
        for (std::size_t c = 0; c < every.size(); ++c) every[c] = static_cast<int>(c);
        for (const std::vector<int>& start : {every, localSearchCover(p, {}, NO_DEADLINE, 5, 1)}) {
            const std::vector<int> cover = swapCheaper(lists, p.columnCosts, start);
            ASSERT_TRUE(coversAll(p, cover)) << "matrix " << i;
            EXPECT_TRUE(irredundant(p, cover)) << "matrix " << i;
            EXPECT_LE(costOf(p, cover), costOf(p, start)) << "matrix " << i;
        }
        // A deadline already passed leaves the cover as it was.
        EXPECT_EQ(swapCheaper(lists, p.columnCosts, every, Clock::now() - std::chrono::seconds(1)), every);
    }
}

}  // namespace
}  // namespace kmap
