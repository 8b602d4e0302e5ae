// The two exact searches against each other: small functions are solved by
// the search on words, so the general search is checked here on the same
// covering problems (the primes of random functions of 3 to 6 variables,
// each column a term and its literals): both find the same cheapest cost,
// with and without a start cover.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <vector>

#include "minimize/cover_solver.h"
#include "minimize/prime_cover.h"
#include "minimize/prime_implicants.h"
#include "minimize/small_cover.h"
#include "minimize/table_words.h"
#include "tests/support/random_function.h"

namespace kmap {
namespace {

CoverCost costOf(const std::vector<CoverCost>& costs, const std::vector<int>& columns) {
    CoverCost cost = 0;
    for (int c : columns) cost += costs[c];
    return cost;
}

TEST(CoverPaths, TheGeneralSearchFindsTheCheapestCoverOfSmallFunctions) {
    std::mt19937 random(2027);
    const auto far = std::chrono::steady_clock::now() + std::chrono::hours(1);
    int compared = 0;
    for (int trial = 0; trial < 1500; ++trial) {
        const int n = 3 + trial % 4;
        const BooleanFunction f = test::randomFunction(random, n, 25 + trial % 50, trial % 3 == 0 ? 0 : 15);
        const TableWords dontCare = tableWords(f.dontCare, n);
        TableWords on = tableWords(f.on, n);
        bool anyOn = false;
        for (int w = 0; w < tableWordCount(n); ++w) {
            on[w] &= ~dontCare[w];
            anyOn = anyOn || on[w] != 0;
        }
        if (!anyOn) continue;
        const std::vector<Cube> primes = primeImplicants(f.on | f.dontCare, n);
        std::vector<std::uint64_t> rows;
        if (!smallRows(primes, on, n, rows) || rows.size() > SMALL_COVER_LIMIT) continue;
        std::vector<Cube> columns;
        const SmallCover small = smallCover(primes, rows, columns);
        const std::uint64_t allRows = ~std::uint64_t{0} >> (SMALL_COVER_LIMIT - rows.size());
        const std::uint64_t allColumns = ~std::uint64_t{0} >> (SMALL_COVER_LIMIT - columns.size());
        const SmallSolution words = cheapestSmallCover(small, allRows, allColumns, TERM_COST * 4096);
        ASSERT_EQ(words.outcome, SmallOutcome::Found) << "trial " << trial;

        CoverProblem problem = problemOf(small);
        problem.columnCosts = jointCosts(columns);
        const CoverSolution general = solveCover(problem, far);
        ASSERT_TRUE(general.proven) << "trial " << trial;
        EXPECT_EQ(costOf(problem.columnCosts, general.columns), words.cost) << "trial " << trial;
        // From every column as the start: still the cheapest.
        problem.start.clear();
        for (std::size_t c = 0; c < columns.size(); ++c) problem.start.push_back(static_cast<int>(c));
        const CoverSolution started = solveCover(problem, far);
        EXPECT_EQ(costOf(problem.columnCosts, started.columns), words.cost) << "trial " << trial;
        ++compared;
    }
    EXPECT_GT(compared, 1000);
}

}  // namespace
}  // namespace kmap
